// Pictures and look files the control tests make for themselves in the
// temporary program folder.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

class TNV_ImageGrids;

// Colours of the test star pictures (ARGB).
constexpr QRgb kFilledStarColor = 0xFFFFC000;
constexpr QRgb kEmptyStarColor = 0xFFDDDDDD;

// Writes a solid PNG of the size and colour; returns its path.
QString WriteSolidPng(const QString& path, int width, int height, QRgb color);
// Writes a PNG of one-pixel squares alternating between the two colours; returns its path.
QString WriteCheckerPng(const QString& path, int width, int height, QRgb first, QRgb second);
// How many pixels of the image's area (device pixels) are neither of the two colours.
int MixedPixels(const QImage& image, const QRect& deviceArea, QRgb first, QRgb second);
// Writes "Grid/XingSelected.png" and "Grid/Xing.png" (16 x 16) under the program's Res folder.
void WriteStarPictures(int size = 16);
// Writes the look file into the program's Res folder and returns its path.
QString WriteLookFile(const QString& body);
// The look file with all defaults spelled out and the test star pictures.
QString DefaultLookBody();
// Gives the grid thumbnail cells, the test stars and the default look, at 800 x 673.
void SetUpDefaultImageGrid(TNV_ImageGrids& grid);
// JPEG bytes of a solid picture.
QByteArray SolidJpeg(int width, int height, QRgb color, int quality = 90);
// Whether the colours are within a small distance per channel.
bool NearColor(QRgb a, QRgb b, int tolerance = 8);
