// The words on a package's slides and in their speaker notes, in slide order,
// for the text search. Reading is bounded like every other read of outside
// input: a big part is cut, the whole run stops at a total, hostile XML gives
// no text, and the package is only ever read.
#pragma once

#include <QString>

#include <vector>

// A slide or notes part larger than this is read only up to it.
inline constexpr qint64 C_SlideText_MaxPartSize = 4 * 1024 * 1024;
// Past this many bytes of XML read for one package, further slides are left out.
inline constexpr qint64 C_SlideText_MaxTotalXml = 64 * 1024 * 1024;
// Past this many characters of text for one package, further text is left out.
inline constexpr qsizetype C_SlideText_MaxTextChars = 1024 * 1024;
// Deeper nesting than any presentation program writes: such a part is hostile.
inline constexpr int C_SlideText_MaxDepth = 256;

struct TSlideText
{
    int Number = 0; // 1-based, in the presentation's order
    QString Text;   // the text runs of the slide, one line per paragraph
    QString Notes;  // the same for its speaker notes
};

class SlideTextReader
{
public:
    // Reads every slide's text; false only when the file is not a readable
    // archive. Parts that cannot be read (damaged, hostile) give no text.
    bool Read(const QString& FileName);

    const std::vector<TSlideText>& Slides() const { return FSlides; }
    // Whether a limit left part of the text out.
    bool IsCut() const { return FIsCut; }

    // The text runs of one DrawingML part (slide or notes), paragraphs on
    // lines of their own; empty for a hostile or malformed part. `IsTruncated`
    // says the bytes are the head of a longer part, so an unfinished document
    // still gives the text before the cut.
    static QString PartText(const QByteArray& Xml, bool IsTruncated);

private:
    std::vector<TSlideText> FSlides;
    bool FIsCut = false;
};
