// How a clip's row is kept in a text-index document, and how a listing's
// filter becomes a query over the same terms: the one place both sides read.
#pragma once

#include "index/ClipTextIndex.h"

#include <xapian.h>

#include <string>

class TNV_DB_FieldValue_Tag;

namespace ClipTextTerms {

inline constexpr Xapian::valueno SortKeySlot = 0;
inline constexpr Xapian::valueno FileNameSlot = 1;
// The row's stamp (TNV_DB_RowStamps::Stamp) when it was stored.
inline constexpr Xapian::valueno StampSlot = 2;

// Whether a listing would show the row at all.
bool IsListable(const TNV_DB_FieldValue_Tag& Row);

std::string FileTerm(const QString& FileName);
std::string FolderTerm(const QString& FilePath);

// The row's filter terms and values under the name FileName.
void SetRow(Xapian::Document& Document, const TNV_DB_FieldValue_Tag& Row, const QString& FileName);
// Removes what SetRow added, keeping the words.
void ClearRow(Xapian::Document& Document);

// What a listing with this filter shows, as a query over the row terms.
Xapian::Query FilterQuery(const TNV_DB_FieldValue_Tag& Filter);

std::string EncodeSlides(const std::vector<TClipSlideText>& Slides);
std::vector<TClipSlideText> DecodeSlides(const std::string& Data);

} // namespace ClipTextTerms
