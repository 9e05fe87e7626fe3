// TClipTextIndex::Search: the query parsed by Xapian's parser (Chinese as
// n-grams, so any two or more characters of a run are found), filtered by the
// views' row terms, ordered by relevance and then as the grid orders; the
// snippet comes from the slide that holds the most of the query's words.
#include "index/ClipTextIndex.h"

#include "index/ClipTextTerms.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/SearchTextFold.h"

#include <xapian.h>

#include <QFile>

namespace {

constexpr int SnippetWidth = 60;
constexpr unsigned QueryFlags =
    Xapian::QueryParser::FLAG_DEFAULT | Xapian::QueryParser::FLAG_CJK_NGRAM | Xapian::QueryParser::FLAG_PURE_NOT;

void FindSlide(const std::vector<TClipSlideText>& slides, const QStringList& parts, TClipTextHit& hit)
{
    int best = 0;
    for (const TClipSlideText& slide : slides) {
        for (const bool notes : {false, true}) {
            const QString& text = notes ? slide.Notes : slide.Text;
            const int found = SearchTextFold::CountParts(text, parts);
            if (found > best) {
                best = found;
                hit.SlideNumber = slide.Number;
                hit.InNotes = notes;
                hit.Snippet = SearchTextFold::Snippet(text, parts, SnippetWidth);
            }
        }
        if (best == parts.size())
            break;
    }
}

// The index keeps Chinese, Japanese and Korean runs as n-grams without
// positions, which the parser looks for together; inside quotes it would ask
// for their positions and find nothing. Such a phrase is searched unquoted:
// its characters still have to occur in a row.
QString UnquoteCjkPhrases(QString folded)
{
    for (qsizetype open = folded.indexOf(u'"'); open >= 0;) {
        const qsizetype close = folded.indexOf(u'"', open + 1);
        if (close < 0)
            break;
        bool cjk = false;
        for (qsizetype i = open + 1; i < close && !cjk; ++i)
            cjk = SearchTextFold::IsCjk(folded.at(i));
        if (cjk) {
            folded[open] = u' ';
            folded[close] = u' ';
        }
        open = folded.indexOf(u'"', close + 1);
    }
    return folded;
}

} // namespace

std::vector<TClipTextHit> TClipTextIndex::Search(const QString& Query,
                                                 const std::vector<TNV_DB_FieldValue_Tag>& Filters, int First,
                                                 int Count, int& Total, QString& Error) const
{
    std::vector<TClipTextHit> hits;
    Total = 0;
    Error.clear();
    const QString folded = SearchTextFold::Fold(Query).trimmed();
    if (folded.isEmpty()) {
        Error = QStringLiteral("nothing to search for");
        return hits;
    }
    try {
        const Xapian::Database database(QFile::encodeName(FFolder).toStdString());
        Xapian::QueryParser parser;
        parser.set_database(database);
        parser.set_default_op(Xapian::Query::OP_AND);
        Xapian::Query text = parser.parse_query(UnquoteCjkPhrases(folded).toStdString(), QueryFlags);
        if (!Filters.empty()) {
            std::vector<Xapian::Query> views;
            for (const TNV_DB_FieldValue_Tag& filter : Filters)
                views.push_back(ClipTextTerms::FilterQuery(filter));
            text = Xapian::Query(Xapian::Query::OP_FILTER, text,
                                 Xapian::Query(Xapian::Query::OP_OR, views.begin(), views.end()));
        }
        Xapian::Enquire enquire(database);
        enquire.set_query(text);
        enquire.set_sort_by_relevance_then_value(ClipTextTerms::SortKeySlot, false);
        const Xapian::MSet matches = enquire.get_mset(static_cast<Xapian::doccount>(std::max(0, First)),
                                                      static_cast<Xapian::doccount>(std::max(0, Count)));
        Total = static_cast<int>(matches.get_matches_estimated());
        const QStringList parts = SearchTextFold::Parts(folded);
        for (auto match = matches.begin(); match != matches.end(); ++match) {
            const Xapian::Document document = match.get_document();
            TClipTextHit hit;
            hit.FileName = QString::fromStdString(document.get_value(ClipTextTerms::FileNameSlot));
            hit.Relevance = match.get_weight();
            FindSlide(ClipTextTerms::DecodeSlides(document.get_data()), parts, hit);
            hits.push_back(std::move(hit));
        }
    } catch (const Xapian::QueryParserError& error) {
        Error = QStringLiteral("the search text cannot be read: %1").arg(QString::fromStdString(error.get_msg()));
        hits.clear();
    } catch (const Xapian::Error& error) {
        Error = QStringLiteral("the text index cannot be read: %1").arg(QString::fromStdString(error.get_msg()));
        hits.clear();
    }
    return hits;
}
