#pragma once

#include <QString>
#include <QVector>

// One cell of the picture calibration: its picture and its picture while flashed.
struct CalibrationPicturePair
{
    QString picture;
    QString flashPicture;
};

// The memory game's pictures of the scheme's family and variant, shuffled, for the 4 x 4
// calibration matrix.
namespace CalibrationPictures {

// A family or variant outside 0-2 acts as 0 (both families, the colour pictures), so that a
// damaged scheme still fills the matrix.
QVector<CalibrationPicturePair> build(int family, int variant);
// n swaps of two positions drawn from the global random generator.
void shuffle(QVector<CalibrationPicturePair>& pairs);

} // namespace CalibrationPictures
