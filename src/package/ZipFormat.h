// The ZIP record layout shared by the directory reader and the raw writer:
// signatures, fixed record sizes, field markers and little-endian access.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace ZipFormat {

constexpr qint64 LocalHeaderSize = 30;
constexpr qint64 DirectoryRecordSize = 46;
constexpr qint64 EndRecordSize = 22;
constexpr qint64 Zip64LocatorSize = 20;
constexpr qint64 Zip64EndRecordSize = 56;

constexpr quint32 LocalHeaderSignature = 0x04034B50u;
constexpr quint32 DirectoryRecordSignature = 0x02014B50u;
constexpr quint32 EndRecordSignature = 0x06054B50u;
constexpr quint32 Zip64EndRecordSignature = 0x06064B50u;
constexpr quint32 Zip64LocatorSignature = 0x07064B50u;

// A 32-bit size or offset of this value, or a count of 0xFFFF, lives in the
// ZIP64 records instead.
constexpr quint32 Mask32 = 0xFFFFFFFFu;
constexpr quint16 Mask16 = 0xFFFFu;

constexpr quint16 Zip64ExtraId = 0x0001;
constexpr quint16 NtfsTimesExtraId = 0x000A;
constexpr quint16 ExtendedTimestampExtraId = 0x5455;

constexpr quint16 FlagEncrypted = 0x0001;
constexpr quint16 FlagDataDescriptor = 0x0008;
constexpr quint16 FlagStrongEncryption = 0x0040;
constexpr quint16 FlagUtf8 = 0x0800;
constexpr quint16 FlagMaskedDirectory = 0x2000;

constexpr quint16 MethodStored = 0;
constexpr quint16 MethodDeflated = 8;
constexpr quint16 MethodAes = 99;
constexpr quint16 VersionZip64 = 45;

inline quint16 U16(const char* p)
{
    return static_cast<quint16>(static_cast<quint8>(p[0]) | static_cast<quint8>(p[1]) << 8);
}
inline quint32 U32(const char* p)
{
    return U16(p) | static_cast<quint32>(U16(p + 2)) << 16;
}
inline quint64 U64(const char* p)
{
    return U32(p) | static_cast<quint64>(U32(p + 4)) << 32;
}

inline void Put16(QByteArray& bytes, quint16 value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}
inline void Put32(QByteArray& bytes, quint32 value)
{
    Put16(bytes, static_cast<quint16>(value & 0xFFFF));
    Put16(bytes, static_cast<quint16>(value >> 16));
}
inline void Put64(QByteArray& bytes, quint64 value)
{
    Put32(bytes, static_cast<quint32>(value & Mask32));
    Put32(bytes, static_cast<quint32>(value >> 32));
}

} // namespace ZipFormat
