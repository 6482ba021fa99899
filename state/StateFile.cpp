#include "StateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#if JUCE_WINDOWS
 #include <io.h>
#else
 #include <unistd.h>
#endif

namespace zirod
{

    namespace
    {
#if JUCE_WINDOWS
        using FileStatus = struct _stat64;

        int openWithoutWaiting (const juce::File& file)
        {
            return _wopen (file.getFullPathName().toWideCharPointer(), _O_RDONLY | _O_BINARY);
        }

        int statusOf (int fd, FileStatus& status) { return _fstat64 (fd, &status); }
        bool isRegular (const FileStatus& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
        bool isFolder (const FileStatus& status) { return (status.st_mode & _S_IFMT) == _S_IFDIR; }
        long long readSome (int fd, char* into, size_t count) { return _read (fd, into, (unsigned int) count); }
        void closeFile (int fd) { _close (fd); }
#else
        using FileStatus = struct stat;

        int openWithoutWaiting (const juce::File& file)
        {
            // O_NONBLOCK: opening a pipe would otherwise wait for a writer; O_NOCTTY: a
            // terminal named here must not become the app's own
            return ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        }

        int statusOf (int fd, FileStatus& status) { return ::fstat (fd, &status); }
        bool isRegular (const FileStatus& status) { return S_ISREG (status.st_mode); }
        bool isFolder (const FileStatus& status) { return S_ISDIR (status.st_mode); }
        long long readSome (int fd, char* into, size_t count) { return (long long) ::read (fd, into, count); }
        void closeFile (int fd) { ::close (fd); }
#endif

        struct ClosesFile
        {
            int fd;
            ~ClosesFile() { closeFile (fd); }
        };

        FileReading refused (FileReading::Refusal refusal, const juce::String& reason)
        {
            FileReading reading;
            reading.refusal = refusal;
            reading.reason = reason;
            return reading;
        }

        juce::String megabytes (size_t bytes)
        {
            return bytes % (1024 * 1024) == 0 ? juce::String (bytes / (1024 * 1024)) + " MB"
                                              : juce::String ((juce::uint64) bytes) + " bytes";
        }

        FileReading refusedOpening (const juce::File& file, int error)
        {
            // Windows will not open a folder as a file at all
            if (file.isDirectory())
                return refused (FileReading::Refusal::folder, "it is a folder, not a file");

            if (error == ENOENT || error == ENOTDIR)
                return refused (FileReading::Refusal::missing, "there is no such file");

            return refused (FileReading::Refusal::unreadable,
                            "it cannot be opened (" + juce::String (std::strerror (error)) + ")");
        }
    }

    FileReading readRegularFile (const juce::File& file, size_t maxBytes)
    {
        if (file == juce::File())
            return refused (FileReading::Refusal::missing, "no file was named");

        const int fd = openWithoutWaiting (file);

        if (fd < 0)
            return refusedOpening (file, errno);

        const ClosesFile closes { fd };

        // asked of the open file, so that what is read is what was looked at
        FileStatus status {};

        if (statusOf (fd, status) != 0)
            return refused (FileReading::Refusal::unreadable, "it cannot be read (" + juce::String (std::strerror (errno)) + ")");

        if (isFolder (status))
            return refused (FileReading::Refusal::folder, "it is a folder, not a file");

        if (! isRegular (status))
            return refused (FileReading::Refusal::notAFile, "it is not a regular file (a device, a pipe or a socket)");

        const auto tooLarge = [&] { return refused (FileReading::Refusal::tooLarge, "it is larger than " + megabytes (maxBytes)); };

        if (status.st_size < 0 || (juce::uint64) status.st_size > (juce::uint64) maxBytes)
            return tooLarge();

        // room for the size the file says it has and the one byte that tells whether it
        // grew; a file that says less (as the system's own pseudo-files do) grows the room
        // as it is read, never beyond maxBytes + 1
        FileReading reading;
        const size_t ceiling = maxBytes + 1;
        reading.bytes.setSize (juce::jmin ((size_t) status.st_size + 1, ceiling));
        size_t filled = 0;

        for (;;)
        {
            if (filled == reading.bytes.getSize())
            {
                if (filled == ceiling)
                    return tooLarge();

                reading.bytes.setSize (juce::jmin (juce::jmax ((size_t) 4096, filled * 2), ceiling));
            }

            const auto got = readSome (fd, static_cast<char*> (reading.bytes.getData()) + filled,
                                       reading.bytes.getSize() - filled);

            if (got < 0 && errno == EINTR)
                continue;

            if (got < 0)
                return refused (FileReading::Refusal::unreadable, "it cannot be read (" + juce::String (std::strerror (errno)) + ")");

            if (got == 0)
                break;

            filled += (size_t) got;
        }

        reading.bytes.setSize (filled);
        return reading;
    }

    FileReading readStateFile (const juce::File& file)
    {
        return readRegularFile (file, kMaxStateBytes);
    }

}   // namespace zirod
