#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

namespace zirod
{

    /** The finished bytes of a file handed to where --output points. Returns an error
    message, or an empty string.

    - "-" is standard output (given here as `standardOutput`), and so is any name that
      leads to the same file (namesStandardOutput).
    - What is not a regular file (a FIFO, a device such as /dev/null, anything under
      /dev or /proc such as /dev/stdout) is written into, never replaced: removing it
      would take it from everyone else (as root, from the whole system).
    - A symbolic link is followed; the link stays and its target gets the bytes.
    - A regular file is replaced whole and at once: the bytes go to a hidden file
      beside it, which then takes its name, with the old file's permissions. The other
      names of a file with several hard links would keep the old contents, so such a
      file is written in place instead, where every name sees the new one (not atomic).
    - A name that ends with a separator names a folder and is refused. */
    juce::String deliverOutput (const juce::MemoryBlock& bytes, const juce::String& path, std::ostream& standardOutput);

    /** Whether --output names this program's standard output: "-", or a name such as
    /dev/stdout that leads to the same file. Such output is written through
    `standardOutput`, so that it and anything else written there do not overwrite each
    other, and the summary goes with the messages. */
    bool namesStandardOutput (const juce::String& path);

}   // namespace zirod
