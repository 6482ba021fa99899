// Reads back, through Windows' own functions, what the Windows files say about themselves:
// the version information (ZIROD_VERSION_FOUR, German, Tarn Zaze), the product's icon, and
// for the programs the manifest that declares them aware of each monitor's scaling.
//   windows_resource_tests FILE...   each FILE a program, the plugin module or the installer

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace
{
    // Filled by main before the tests run; the test walks through it.
    std::vector<std::wstring> files;

    // With -1 as the input length the API counts the terminator too: "abc" reports 4. The buffer
    // is made that large for the second call, then cut back to 3 characters.
    std::wstring wide (const char* text)
    {
        const int length = MultiByteToWideChar (CP_UTF8, 0, text, -1, nullptr, 0);
        std::wstring result ((size_t) length, L'\0');
        MultiByteToWideChar (CP_UTF8, 0, text, -1, result.data(), length);
        result.resize ((size_t) length - 1);
        return result;
    }

    // The reverse of wide, with the same handling of the terminator. For CP_UTF8 the last two
    // arguments have to be null.
    std::string narrow (const std::wstring& text)
    {
        const int length = WideCharToMultiByte (CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
        std::string result ((size_t) length, '\0');
        WideCharToMultiByte (CP_UTF8, 0, text.c_str(), -1, result.data(), length, nullptr, nullptr);
        result.resize ((size_t) length - 1);
        return result;
    }

    // Holds a file's raw version resource. An empty block means there is none, and lookups then
    // give null or an empty string. The pointers from query lead into the block, so they are valid
    // only while this object lives.
    struct VersionInfo
    {
        std::vector<unsigned char> block;

        explicit VersionInfo (const std::wstring& file)
        {
            DWORD ignored = 0;
            const DWORD size = GetFileVersionInfoSizeW (file.c_str(), &ignored);
            block.resize (size);
            if (size == 0 || ! GetFileVersionInfoW (file.c_str(), 0, size, block.data()))
                block.clear();
        }

        // The caller must name the type that really lies at the path, as the cast checks nothing.
        // The reported length is in characters for string entries and in bytes for other data.
        template <typename T>
        const T* query (const std::wstring& path, UINT* length = nullptr) const
        {
            void* value = nullptr;
            UINT size = 0;
            if (block.empty() || ! VerQueryValueW (block.data(), path.c_str(), &value, &size) || size == 0)
                return nullptr;
            if (length != nullptr)
                *length = size;
            return static_cast<const T*> (value);
        }

        // Language 0x0407 with code page 0x04b0 gives the path
        // \StringFileInfo\040704b0\ProductVersion. A missing entry comes back as an empty string,
        // so a comparison fails with a readable message.
        std::string text (WORD language, WORD codePage, const wchar_t* name) const
        {
            wchar_t path[128];
            swprintf (path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", language, codePage, name);
            const auto* value = query<wchar_t> (path);
            return value != nullptr ? narrow (value) : std::string();
        }
    };

    bool isProgram (const std::wstring& file)
    {
        // The size test keeps the pointer from stepping before the start of a short name. Case is
        // ignored, so SETUP.EXE counts too.
        return file.size() > 4 && _wcsicmp (file.c_str() + file.size() - 4, L".exe") == 0;
    }

    // the manifest a program carries as resource 1 of type RT_MANIFEST
    std::string manifestOf (const std::wstring& file)
    {
        // Loaded as data, the file is mapped without running any of its code, and its processor
        // architecture need not match the test's.
        HMODULE module = LoadLibraryExW (file.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        if (module == nullptr)
            return {};
        std::string text;
        // The resource is not a terminated string, so its size is passed along. The text is copied
        // here because the pointer is void once FreeLibrary has run.
        if (HRSRC resource = FindResourceW (module, MAKEINTRESOURCEW (1), MAKEINTRESOURCEW (24)))
            if (HGLOBAL loaded = LoadResource (module, resource))
                text.assign (static_cast<const char*> (LockResource (loaded)), SizeofResource (module, resource));
        FreeLibrary (module);
        return text;
    }
}

// The ASSERTs leave this function, not the test, so after a failure the remaining files are still
// checked.
static void checkFile (const std::wstring& file)
{
    const VersionInfo info (file);
    ASSERT_FALSE (info.block.empty()) << "no version information";

    const auto* fixed = info.query<VS_FIXEDFILEINFO> (L"\\");
    ASSERT_NE (fixed, nullptr);
    EXPECT_EQ (fixed->dwSignature, 0xfeef04bdu);
    char fixedVersion[64];
    // Each DWORD packs two numbers, the upper in its high word: 0x00010002 and 0x00030004 read as
    // 1.2.3.4.
    snprintf (fixedVersion, sizeof (fixedVersion), "%u.%u.%u.%u",
              (unsigned) HIWORD (fixed->dwFileVersionMS), (unsigned) LOWORD (fixed->dwFileVersionMS),
              (unsigned) HIWORD (fixed->dwFileVersionLS), (unsigned) LOWORD (fixed->dwFileVersionLS));
    EXPECT_STREQ (fixedVersion, ZIROD_VERSION_FOUR);

    UINT length = 0;
    // The entry is a list of WORD pairs, language then code page. Four bytes make one pair, and
    // the first pair selects the string table for the lookups below.
    const auto* translation = info.query<WORD> (L"\\VarFileInfo\\Translation", &length);
    ASSERT_NE (translation, nullptr);
    ASSERT_GE (length, 4u);
    EXPECT_EQ (translation[0], 0x0407) << "not German (Germany)";
    EXPECT_EQ (info.text (translation[0], translation[1], L"ProductVersion"), ZIROD_VERSION_FOUR);
    EXPECT_EQ (info.text (translation[0], translation[1], L"FileVersion"), ZIROD_VERSION_FOUR);
    EXPECT_EQ (info.text (translation[0], translation[1], L"CompanyName"), "Tarn Zaze");
    EXPECT_EQ (info.text (translation[0], translation[1], L"ProductName"), "Yon's Zirod");
    // The escaped bytes are an en dash in UTF-8, the encoding narrow returns.
    EXPECT_NE (info.text (translation[0], translation[1], L"FileDescription").find ("Yon's Zirod \xe2\x80\x93 "), std::string::npos)
        << "the description: " << info.text (translation[0], translation[1], L"FileDescription");

    // Index -1 with null arrays extracts nothing and returns the number of icons.
    EXPECT_GE (ExtractIconExW (file.c_str(), -1, nullptr, nullptr, 0), 1u) << "no icon";

    if (isProgram (file))
    {
        const auto manifest = manifestOf (file);
        EXPECT_NE (manifest.find ("PerMonitorV2"), std::string::npos) << "no DPI awareness in the manifest: " << manifest;
    }
}

TEST (WindowsFiles, CarryGermanVersionInformationTheIconAndForAProgramItsManifest)
{
    for (const auto& file : files)
    {
        SCOPED_TRACE (narrow (file));
        checkFile (file);
    }
}

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    // InitGoogleTest has already taken its own flags out of argv, so what is left is the file
    // names.
    for (int i = 1; i < argc; ++i)
        files.push_back (wide (argv[i]));
    // Without files the loop in the test would check nothing and still pass.
    if (files.empty())
    {
        fprintf (stderr, "usage: windows_resource_tests FILE...\n");
        return 2;
    }
    return RUN_ALL_TESTS();
}
