// Fault injection for copy_file_range(2): this test program carries its own
// definition of the call, which goes straight to the kernel unless a test
// arms a ShortCopyFault. Armed, the call copies at most the given number of
// bytes in all and then answers 0 "before the end", as some file systems do
// and as a source truncated by a racing writer makes it do.
#pragma once

#include <QtGlobal>

#include <functional>

class ShortCopyFault
{
public:
    // `beforeShort` runs once, when the first call meets the limit (a racing
    // writer shrinking the source there, for example).
    explicit ShortCopyFault(qint64 bytes, std::function<void()> beforeShort = {});
    ~ShortCopyFault();
    ShortCopyFault(const ShortCopyFault&) = delete;
    ShortCopyFault& operator=(const ShortCopyFault&) = delete;

    // How often the limit answered 0 since arming.
    static int ShortAnswers();
};
