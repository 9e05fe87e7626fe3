// Reading the thumbnails of listed rows by their row number, on an attachment
// of the caller's own, so that a listing need not carry every picture.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <vector>

class TdbfrmDataModule;

// Larger stored thumbnails are treated as missing.
inline constexpr std::int64_t C_ThumbImageMaxBytes = 16 * 1024 * 1024;

class TNV_DB_ThumbReader
{
public:
    explicit TNV_DB_ThumbReader(TdbfrmDataModule& Module);

    // The JPEG bytes of each row number, in order; empty for a row without a
    // thumbnail. Stops early (returning the ones read so far) when Cancelled
    // says so, and returns nothing when the index cannot be read.
    std::vector<QByteArray> Read(const std::vector<std::int32_t>& Numbers,
                                 const std::function<bool()>& Cancelled) const;

private:
    TdbfrmDataModule& FModule;
};
