// Row terms start with an upper-case letter; the words the term generator
// makes from folded text never do, so the two cannot be confused.
#include "index/ClipTextTerms.h"

#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_RowStamps.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <limits>

namespace ClipTextTerms {

namespace {

constexpr char FilePrefix = 'Q';
constexpr char FolderPrefix = 'F';
constexpr char SlotPrefix = 'S';
constexpr char NotEmptyPrefix = 'N';
constexpr char StarPrefix = 'X';
constexpr char TagPrefix = 'T';
// Xapian's terms are at most 245 bytes; longer values go by their hash.
constexpr size_t MaxPlainTerm = 200;

std::string Term(char prefix, const QString& value)
{
    std::string term(1, prefix);
    const QByteArray bytes = value.toUtf8();
    if (static_cast<size_t>(bytes.size()) + 1 > MaxPlainTerm)
        term += '#' + QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().toStdString();
    else
        term += bytes.toStdString();
    return term;
}

const TNV_Level_Code_Text& Slot(const TNV_DB_FieldValue_Tag& row, int index)
{
    return index == 0 ? row.Level1 : row.Level2[static_cast<size_t>(index - 1)];
}

std::string SlotTerm(int index, const TNV_Level_Code_Text& slot)
{
    return Term(SlotPrefix, QString::number(index) + u':' + slot.Code + u'\x1f' + slot.Text);
}

std::string SlotNotEmptyTerm(int index)
{
    return std::string(1, NotEmptyPrefix) + std::to_string(index);
}

std::string StarTerm(int level)
{
    return std::string(1, StarPrefix) + std::to_string(level);
}

// Descending as an ascending string: the value's order kept by flipping the
// sign bit, inverted, in a fixed width of 20 digits.
std::string Descending(qint64 value)
{
    const quint64 ordered = static_cast<quint64>(value) ^ (quint64(1) << 63);
    const std::string digits = std::to_string(std::numeric_limits<quint64>::max() - ordered);
    return std::string(20 - digits.size(), '0') + digits;
}

qint64 Msecs(const QDateTime& time)
{
    return time.isValid() ? time.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min() / 2;
}

// The listing's order: star level, import, last write and update time, all
// descending, then the file name.
std::string SortKey(const TNV_DB_FieldValue_Tag& row, const QString& fileName)
{
    return Descending(row.XingLevel) + Descending(Msecs(row.ImportDateTime)) + Descending(Msecs(row.LastWriteTime)) +
           Descending(Msecs(row.UpDate_DateTime_Tag)) + fileName.toUtf8().toStdString();
}

} // namespace

bool IsListable(const TNV_DB_FieldValue_Tag& Row)
{
    return Row.IsEnabled && !Row.IsDelected && Row.IsFileExists && !Row.IsError;
}

std::string FileTerm(const QString& FileName)
{
    return Term(FilePrefix, FileName);
}

std::string FolderTerm(const QString& FilePath)
{
    return Term(FolderPrefix, FilePath);
}

void SetRow(Xapian::Document& Document, const TNV_DB_FieldValue_Tag& Row, const QString& FileName)
{
    Document.add_boolean_term(FileTerm(FileName));
    Document.add_boolean_term(FolderTerm(QFileInfo(FileName).path()));
    for (int index = 0; index < 7; ++index) {
        const TNV_Level_Code_Text& slot = Slot(Row, index);
        Document.add_boolean_term(SlotTerm(index, slot));
        if (!slot.Code.isEmpty())
            Document.add_boolean_term(SlotNotEmptyTerm(index));
    }
    Document.add_boolean_term(StarTerm(Row.XingLevel));
    for (const QString& tag : Row.COMMENT)
        Document.add_boolean_term(Term(TagPrefix, tag.toCaseFolded()));
    Document.add_value(SortKeySlot, SortKey(Row, FileName));
    Document.add_value(FileNameSlot, FileName.toUtf8().toStdString());
    Document.add_value(StampSlot, TNV_DB_RowStamps::Stamp(Row.UpDate_DateTime_Tag, Row.LastWriteTime).toStdString());
}

void ClearRow(Xapian::Document& Document)
{
    std::vector<std::string> rowTerms;
    for (auto term = Document.termlist_begin(); term != Document.termlist_end(); ++term) {
        const std::string name = *term;
        if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z')
            rowTerms.push_back(name);
    }
    for (const std::string& name : rowTerms)
        Document.remove_term(name);
    Document.clear_values();
}

Xapian::Query FilterQuery(const TNV_DB_FieldValue_Tag& Filter)
{
    std::vector<Xapian::Query> parts;
    for (int index = 0; index < 7; ++index) {
        const TNV_Level_Code_Text& slot = Slot(Filter, index);
        if (!slot.IsEnabled)
            continue;
        parts.emplace_back(slot.IsNotEmpty ? SlotNotEmptyTerm(index) : SlotTerm(index, slot));
    }
    if (Filter.IsFilterLevelXing)
        parts.emplace_back(StarTerm(Filter.FilterLevelXing));
    if (!Filter.FilterFilePath.isEmpty())
        parts.emplace_back(FolderTerm(Filter.FilterFilePath));
    if (Filter.IsFilterComment) {
        // A listing shows no row for an empty tag filter, and one row only
        // when it carries every tag asked for.
        if (Filter.FilterComment.isEmpty())
            return Xapian::Query::MatchNothing;
        for (const QString& tag : Filter.FilterComment)
            parts.emplace_back(Term(TagPrefix, tag.toCaseFolded()));
    }
    if (parts.empty())
        return Xapian::Query::MatchAll;
    return Xapian::Query(Xapian::Query::OP_AND, parts.begin(), parts.end());
}

std::string EncodeSlides(const std::vector<TClipSlideText>& Slides)
{
    // The separators are control characters no XML text may hold; a
    // lenient parse could still let one through.
    const auto field = [](const QString& text) {
        QByteArray bytes = text.toUtf8();
        bytes.replace('\x1e', ' ').replace('\x1f', ' ');
        return bytes.toStdString();
    };
    std::string data;
    for (const TClipSlideText& slide : Slides) {
        data += std::to_string(slide.Number);
        data += '\x1f';
        data += field(slide.Text);
        data += '\x1f';
        data += field(slide.Notes);
        data += '\x1e';
    }
    return data;
}

std::vector<TClipSlideText> DecodeSlides(const std::string& Data)
{
    std::vector<TClipSlideText> slides;
    const QByteArray bytes = QByteArray::fromStdString(Data);
    for (const QByteArray& record : bytes.split('\x1e')) {
        const QList<QByteArray> fields = record.split('\x1f');
        if (fields.size() != 3)
            continue;
        slides.push_back({fields[0].toInt(), QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2])});
    }
    return slides;
}

} // namespace ClipTextTerms
