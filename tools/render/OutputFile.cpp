/*
 * Puts a finished block of bytes where a path points and reports failure as text, an empty string
 * meaning success. deliverOutput tries the routes in a fixed order: standard output first, then
 * names that must be refused, then system paths, and links are followed last. On POSIX it ends in
 * one of two helpers, one writing into what exists and one building a hidden file and renaming it
 * over the target. The helpers return a bare reason, and deliverOutput adds the path to it.
 */
#include "OutputFile.h"

#include <cerrno>
#include <climits>
#include <cstring>

#if JUCE_WINDOWS
 #include <cstdio>
#else
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace zirod
{

    namespace
    {
        juce::String cannotWrite (const juce::String& path, const juce::String& why)
        {
            return "cannot write " + path + ": " + why;
        }

        // Takes the error number as an argument because a later system call may overwrite errno;
        // callers pass it on at once. The Windows branch also uses it with a number it picks
        // itself, to share the wording.
        juce::String systemReason (int error)
        {
            switch (error)
            {
                case ENAMETOOLONG: return "the name is too long";
                case ENOENT: return "the folder does not exist";
                case ENOTDIR: return "a part of the path is not a folder";
                case EISDIR: return "it is a folder";
                case EACCES:
                case EPERM: return "permission denied";
                case ENOSPC: return "no space left on the device";
                case EROFS: return "the file system is read-only";
                default: return juce::String::fromUTF8 (std::strerror (error));
            }
        }

#if ! JUCE_WINDOWS
        // write may accept fewer bytes than offered, as pipes often do, so the rest is offered
        // again: of 10000 bytes with 4096 taken, the next call starts at offset 4096 and asks for
        // 5904. An empty block makes no call and succeeds.
        juce::String writeAll (int fd, const juce::MemoryBlock& bytes)
        {
            const auto* data = static_cast<const char*> (bytes.getData());
            size_t done = 0;

            while (done < bytes.getSize())
            {
                const auto written = ::write (fd, data + done, bytes.getSize() - done);

                // A signal arrived before any byte was taken, so the same range is tried again.
                if (written < 0 && errno == EINTR)
                    continue;

                // A return of zero sets no errno, so it is reported as a full device; looping on
                // it might never end.
                if (written <= 0)
                    return systemReason (written < 0 ? errno : ENOSPC);

                done += (size_t) written;
            }

            return {};
        }

        /** Writes into what is already there: a FIFO, a device, a file with other names. */
        juce::String writeInPlace (const std::string& path, const juce::MemoryBlock& bytes, bool truncate)
        {
            // Without O_CREAT the path must already exist. O_TRUNC matters when the new bytes are
            // fewer than the old ones, whose end would otherwise remain.
            const int fd = ::open (path.c_str(), O_WRONLY | O_CLOEXEC | (truncate ? O_TRUNC : 0));

            if (fd < 0)
                return systemReason (errno);

            auto error = writeAll (fd, bytes);
            // Some file systems report a failed write as late as close, so its result counts, but
            // an earlier error is kept as the more direct cause.
            if (::close (fd) != 0 && error.isEmpty())
                error = systemReason (errno);

            return error;
        }

        /** The name that a path's links lead to, a link that leads nowhere yet included,
        or the path itself when it is no link. */
        std::string followLinks (std::string path)
        {
            // The limit ends links that lead in a circle. The path returned is then still a link,
            // and the stat in deliverOutput reports the failure.
            for (int depth = 0; depth < 40; ++depth)
            {
                struct stat status
                {};
                char target[PATH_MAX];

                // lstat looks at the link itself, so a link to a missing file is still followed,
                // and the missing name is what comes back on the next turn.
                if (::lstat (path.c_str(), &status) != 0 || ! S_ISLNK (status.st_mode))
                    return path;

                const auto length = ::readlink (path.c_str(), target, sizeof (target));

                // readlink cuts a long target without saying so; a completely filled buffer is
                // therefore not used as a name.
                if (length <= 0 || (size_t) length >= sizeof (target))
                    return path;

                std::string next (target, (size_t) length);
                // A relative target counts from the link's own folder: /a/b/link holding ../c.wav
                // becomes /a/b/../c.wav. With no slash in the path, rfind gives npos, npos + 1 is
                // 0, and the target stands alone.
                path = next.front() == '/' ? next : path.substr (0, path.rfind ('/') + 1) + next;
            }

            return path;
        }

        bool isSystemPath (const std::string& path)
        {
            return path.rfind ("/dev/", 0) == 0 || path.rfind ("/proc/", 0) == 0;
        }

        // The partial file lies in the target's folder because rename works within one file
        // system. Until that rename the old file is untouched, so a failure at any step leaves it
        // as it was. `old` is null for a new file; otherwise the owner is set before the mode, as
        // changing the owner can clear the set-user-ID bits.
        juce::String replaceRegularFile (const std::string& path, const juce::MemoryBlock& bytes, const struct stat* old)
        {
            const auto target = juce::File (juce::String::fromUTF8 (path.c_str()));
            const auto folder = target.getParentDirectory();

            // named after the program, not the target, so a long target name still fits
            std::string partial;
            int fd = -1;

            // O_EXCL refuses a name already taken, so a partial file left by another run is not
            // overwritten. A taken name moves on to the next number; other errors end the search
            // at once.
            for (int attempt = 0; fd < 0 && attempt < 100; ++attempt)
            {
                partial = (folder.getFullPathName() + "/.zirod-render-" + juce::String (::getpid()) + "-"
                           + juce::String (attempt) + ".partial")
                              .toStdString();
                fd = ::open (partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

                if (fd < 0 && errno != EEXIST)
                    return systemReason (errno);
            }

            if (fd < 0)
                return systemReason (EEXIST);

            auto error = writeAll (fd, bytes);

            // the replaced file's permissions (and owner, where that is allowed) carry over
            if (error.isEmpty() && old != nullptr)
            {
                (void) ::fchown (fd, old->st_uid, old->st_gid);
                ::fchmod (fd, old->st_mode & 07777);
            }

            // The data is forced to the device before the rename; otherwise a crash could leave
            // the final name on an incomplete file.
            if (error.isEmpty() && ::fsync (fd) != 0)
                error = systemReason (errno);

            if (::close (fd) != 0 && error.isEmpty())
                error = systemReason (errno);

            if (error.isEmpty() && ::rename (partial.c_str(), path.c_str()) != 0)
                error = systemReason (errno);

            // The partial file was created by this call, so removing it takes nothing from anyone
            // else.
            if (error.isNotEmpty())
                ::unlink (partial.c_str());

            return error;
        }
#endif
    }

    // Two names are the same file when device and inode agree, so out.wav counts too when the
    // shell has redirected standard output into it. If either file cannot be examined, the answer
    // is no.
    bool namesStandardOutput (const juce::String& path)
    {
        if (path == "-")
            return true;

#if JUCE_WINDOWS
        return false;
#else
        struct stat named
        {
        }, standardOutput {};
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path).getFullPathName().toStdString();

        return ::stat (file.c_str(), &named) == 0 && ::fstat (STDOUT_FILENO, &standardOutput) == 0
            && named.st_dev == standardOutput.st_dev && named.st_ino == standardOutput.st_ino;
#endif
    }

    juce::String deliverOutput (const juce::MemoryBlock& bytes, const juce::String& path, std::ostream& standardOutput)
    {
        // This comes before the file routes: replacing a file that standard output is redirected
        // to would leave the open descriptor on the old, now nameless one.
        if (namesStandardOutput (path))
        {
            standardOutput.write (static_cast<const char*> (bytes.getData()), (std::streamsize) bytes.getSize());
            // Buffered bytes may fail only when they reach the device, so the stream is flushed
            // before its state is read.
            standardOutput.flush();
            return standardOutput.good() ? juce::String() : cannotWrite ("standard output", "writing failed");
        }

        // Tested on the text as given, since juce::File drops trailing separators.
        if (path.endsWithChar ('/') || path.endsWithChar (juce::File::getSeparatorChar()))
            return cannotWrite (path, "the name ends with a separator, so it names a folder");

        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (path);

#if JUCE_WINDOWS
        if (file.getFileName().length() > 255)
            return cannotWrite (file.getFullPathName(), systemReason (ENAMETOOLONG));

        if (file.isDirectory())
            return cannotWrite (file.getFullPathName(), "it is a folder");

        if (! file.getParentDirectory().isDirectory())
            return cannotWrite (file.getFullPathName(), "the folder does not exist");

        // written beside the target under a temporary name, then moved into place whole
        const auto partial = file.getSiblingFile (".zirod-render.partial").getNonexistentSibling (false);

        if (! partial.replaceWithData (bytes.getData(), bytes.getSize()))
        {
            partial.deleteFile();
            return cannotWrite (file.getFullPathName(), "permission denied or no space");
        }

        if (! partial.moveFileTo (file))
        {
            partial.deleteFile();
            return cannotWrite (file.getFullPathName(), "it cannot be replaced");
        }

        return {};
#else
        const auto given = file.getFullPathName().toStdString();
        struct stat status
        {};

        // /dev/stdout and its like lead to what the caller opened: written as they are
        if (isSystemPath (given))
        {
            // Nothing is created under these folders: a name that is not there is reported as an
            // error. The file is not truncated, as the caller may already have written to it.
            const bool exists = ::stat (given.c_str(), &status) == 0;
            const auto error = exists ? writeInPlace (given, bytes, false) : systemReason (errno);
            return error.isEmpty() ? error : cannotWrite (file.getFullPathName(), error);
        }

        const auto target = followLinks (given);

        // ENOENT covers a missing file and a missing folder alike. The second shows itself when
        // replaceRegularFile cannot create its partial file.
        if (::stat (target.c_str(), &status) != 0)
        {
            if (errno != ENOENT)
                return cannotWrite (file.getFullPathName(), systemReason (errno));

            // a new file (or a link to one not there yet): made whole beside its place
            const auto error = replaceRegularFile (target, bytes, nullptr);
            return error.isEmpty() ? error : cannotWrite (file.getFullPathName(), error);
        }

        if (S_ISDIR (status.st_mode))
            return cannotWrite (file.getFullPathName(), "it is a folder");

        juce::String error;

        // The second test catches a link elsewhere that leads into /dev or /proc. It is opened by
        // the given name, and just regular files are truncated, as a FIFO or device has no old
        // contents to cut.
        if (! S_ISREG (status.st_mode) || isSystemPath (target))
            error = writeInPlace (given, bytes, S_ISREG (status.st_mode));
        else if (status.st_nlink > 1)
            error = writeInPlace (target, bytes, true);
        else
            error = replaceRegularFile (target, bytes, &status);

        return error.isEmpty() ? error : cannotWrite (file.getFullPathName(), error);
#endif
    }

}   // namespace zirod
