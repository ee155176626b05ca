/*
 * Serializes one WorkScheme record and its .schm file. A record is two UTF-16 strings, sixteen
 * ints, a counted block of 3-byte RGB colours, then groups gated by the layout version: relax
 * time, a counted table of per-level game settings, checkerboard, memory game and card back.
 * ColorMembers and LevelMembers map file positions to members, so Read, Write, Color and
 * operator== walk the same order. Read is told the version and reports the bytes it used, which
 * lets ProgramConfig step through a list of records; Write always emits the full newest layout.
 */
#include "WorkScheme.h"

#include <QtGlobal>

namespace {

// Index i of a record's colour block is ColorMembers[i]; this order is the file format, so a new
// colour can only go at the end.
constexpr quint32 WorkScheme::*ColorMembers[WorkScheme::ColorCount] = {
    &WorkScheme::m_BackgroundColorMainWindow, &WorkScheme::m_BackgroundColorChatWindow,
    &WorkScheme::m_TextColorInChatWindow,     &WorkScheme::m_TextToDelColorInChatWindow,
    &WorkScheme::m_CellColorAtNormal,         &WorkScheme::m_CellColorAtFlash,
    &WorkScheme::m_CellColorAtDisable,        &WorkScheme::m_SignColorAtNormal,
    &WorkScheme::m_SignColorAtFlash,          &WorkScheme::m_SignColorAtDisable,
    &WorkScheme::m_CellBorderColor,           &WorkScheme::m_CellBorderColorFlash,
    &WorkScheme::m_CellBorderColorDisable,    &WorkScheme::m_TextColorInDialog,
    &WorkScheme::m_ColorOverlayFlashPicture,  &WorkScheme::m_ColorChatWindowBorder,
    &WorkScheme::m_CellShowBorderColor,
};

// The six per-level members in the order a level row holds them.
constexpr int (WorkScheme::*LevelMembers[])[WorkScheme::LevelCount] = {
    &WorkScheme::m_GameShowStimulTime, &WorkScheme::m_GameHideStimulTime, &WorkScheme::m_GameCalibButtonsCheck,
    &WorkScheme::m_GameCalibCirclesCount, &WorkScheme::m_GameCL0, &WorkScheme::m_GameCL1,
};
// Must equal the number of entries in LevelMembers: each level row in a record holds one int per
// entry.
constexpr int LevelColumns = 6;
// Colours are stored as R, G and B bytes; alpha is not stored.
constexpr int ColorBytes = 3;

// The version of the file layout that first carries each group of fields.
constexpr int RelaxTimeVersion = 11;
constexpr int LevelsVersion = 14;
constexpr int CheckerboardVersion = 15;
constexpr int MemoryVersion = 18;
constexpr int CardBackVersion = 19;

} // namespace

// No range check: index must be 0 to ColorCount - 1.
quint32& WorkScheme::Color(int index)
{
    return this->*ColorMembers[index];
}

quint32 WorkScheme::Color(int index) const
{
    return this->*ColorMembers[index];
}

// The level tables and colours are compared through the member tables, then every other field by
// name.
bool WorkScheme::operator==(const WorkScheme& o) const
{
    for (auto member : LevelMembers) {
        for (int level = 0; level < LevelCount; ++level) {
            if ((this->*member)[level] != (o.*member)[level])
                return false;
        }
    }
    for (int i = 0; i < ColorCount; ++i) {
        if (Color(i) != o.Color(i))
            return false;
    }
    return m_Name == o.m_Name && m_ShowStimulTime == o.m_ShowStimulTime && m_HideStimulTime == o.m_HideStimulTime
        && m_HideDialogDelay == o.m_HideDialogDelay && m_CellBorderWidth == o.m_CellBorderWidth
        && m_TextSzInCell == o.m_TextSzInCell && m_Text2SzInCell == o.m_Text2SzInCell
        && m_Text3SzInCell == o.m_Text3SzInCell && m_UseFlashPicture == o.m_UseFlashPicture
        && m_FlashPictureMargins == o.m_FlashPictureMargins
        && m_FlashPictureOverlayOpacity == o.m_FlashPictureOverlayOpacity && m_StimulPicture == o.m_StimulPicture
        && m_KeyboardType == o.m_KeyboardType && m_Spare == o.m_Spare && m_CalibCirclesCount == o.m_CalibCirclesCount
        && m_CalibButtonsCheck == o.m_CalibButtonsCheck && m_TextSzInCellFast == o.m_TextSzInCellFast
        && m_CellShowBorderWidth == o.m_CellShowBorderWidth && m_CalibrationRelaxTime == o.m_CalibrationRelaxTime
        && m_CheckboardParadigm == o.m_CheckboardParadigm
        && m_CheckboardParadigmStimulusCount == o.m_CheckboardParadigmStimulusCount
        && m_CalibrationKeyboard == o.m_CalibrationKeyboard && m_MemorySecondCardTime == o.m_MemorySecondCardTime
        && m_MemoryStartDisplay == o.m_MemoryStartDisplay && m_MemoryGoalsTime == o.m_MemoryGoalsTime
        && m_MemoryRowsCount == o.m_MemoryRowsCount && m_MemoryColsCount == o.m_MemoryColsCount
        && m_MemoryCardBack == o.m_MemoryCardBack && m_MemoryPictures == o.m_MemoryPictures
        && m_MemoryColor == o.m_MemoryColor;
}

// Fields are overwritten in place from the start of data, so anything the record lacks keeps its
// current value. consumed receives the cursor's final position, which ProgramConfig skips to reach
// the next record.
void WorkScheme::Read(int version, const QByteArray& data, int* consumed)
{
    Cursor in(data);
    m_Name = in.Utf16();
    m_StimulPicture = in.Utf16();
    for (int* field : {&m_ShowStimulTime, &m_HideStimulTime, &m_HideDialogDelay, &m_CellBorderWidth, &m_TextSzInCell,
                       &m_Text2SzInCell, &m_Text3SzInCell, &m_UseFlashPicture, &m_FlashPictureMargins,
                       &m_FlashPictureOverlayOpacity, &m_KeyboardType, &m_Spare, &m_CalibCirclesCount,
                       &m_CalibButtonsCheck, &m_TextSzInCellFast, &m_CellShowBorderWidth})
        in.Int(field);

    int colors = 0;
    in.Int(&colors);
    // The stored count may differ from ColorCount: colours past 17 are read and skipped, a shorter
    // block leaves the rest unchanged, and the loop stops once fewer than three bytes remain.
    for (int i = 0; i < colors && in.Remaining() >= ColorBytes; ++i) {
        if (i < ColorCount)
            Color(i) = 0xFF000000u | (quint32(in.Byte(0)) << 16) | (quint32(in.Byte(1)) << 8) | in.Byte(2);
        in.Skip(ColorBytes);
    }

    if (version >= RelaxTimeVersion)
        in.Int(&m_CalibrationRelaxTime);
    if (version >= LevelsVersion) {
        int levels = 0;
        in.Int(&levels);
        // Each stored level is a row of six ints in LevelMembers order. Rows beyond LevelCount go
        // into a scratch int so the cursor still moves past them; a table of three rows leaves
        // levels 3 and 4 unchanged.
        for (int level = 0; level < levels && !in.AtEnd(); ++level) {
            for (int column = 0; column < LevelColumns; ++column) {
                int ignored = 0;
                in.Int(level < LevelCount ? &(this->*LevelMembers[column])[level] : &ignored);
            }
        }
    }
    if (version >= CheckerboardVersion) {
        in.Int(&m_CheckboardParadigm);
        in.Int(&m_CheckboardParadigmStimulusCount);
    }
    // The memory group's order differs from the members' declaration order; Write uses the same
    // order.
    if (version >= MemoryVersion) {
        for (int* field : {&m_MemorySecondCardTime, &m_MemoryStartDisplay, &m_MemoryGoalsTime, &m_MemoryPictures,
                           &m_MemoryColor, &m_CalibrationKeyboard, &m_MemoryRowsCount, &m_MemoryColsCount})
            in.Int(field);
    }
    if (version >= CardBackVersion)
        in.Int(&m_MemoryCardBack);
    if (consumed)
        *consumed = in.Position();
}

// Every group is written whatever the version, so the record has the layout of version 19
// (CardBackVersion), and the colour and level counts are always ColorCount and LevelCount.
void WorkScheme::Write(QByteArray* out) const
{
    WriteUtf16String(out, m_Name);
    WriteUtf16String(out, m_StimulPicture);
    for (int field : {m_ShowStimulTime, m_HideStimulTime, m_HideDialogDelay, m_CellBorderWidth, m_TextSzInCell,
                      m_Text2SzInCell, m_Text3SzInCell, m_UseFlashPicture, m_FlashPictureMargins,
                      m_FlashPictureOverlayOpacity, m_KeyboardType, m_Spare, m_CalibCirclesCount, m_CalibButtonsCheck,
                      m_TextSzInCellFast, m_CellShowBorderWidth})
        WriteInt(out, field);
    WriteInt(out, ColorCount);
    for (int i = 0; i < ColorCount; ++i) {
        const quint32 argb = Color(i);
        // The alpha byte is dropped; Read restores it as 0xFF.
        out->append(static_cast<char>((argb >> 16) & 0xFF));
        out->append(static_cast<char>((argb >> 8) & 0xFF));
        out->append(static_cast<char>(argb & 0xFF));
    }
    WriteInt(out, m_CalibrationRelaxTime);
    WriteInt(out, LevelCount);
    for (int level = 0; level < LevelCount; ++level) {
        for (int column = 0; column < LevelColumns; ++column)
            WriteInt(out, (this->*LevelMembers[column])[level]);
    }
    for (int field : {m_CheckboardParadigm, m_CheckboardParadigmStimulusCount, m_MemorySecondCardTime,
                      m_MemoryStartDisplay, m_MemoryGoalsTime, m_MemoryPictures, m_MemoryColor, m_CalibrationKeyboard,
                      m_MemoryRowsCount, m_MemoryColsCount, m_MemoryCardBack})
        WriteInt(out, field);
}

bool WorkScheme::LoadFromFile(const QString& path)
{
    QByteArray bytes;
    return ReadWholeFile(path, &bytes) && ReadFile(bytes);
}

// Returns true for any version of 8 or more, even when the record runs short; fields not reached
// keep their values.
bool WorkScheme::ReadFile(const QByteArray& bytes)
{
    if (bytes.size() < 4)
        return false;
    const int version = ReadInt(bytes);
    if (version < 8)
        return false;
    int consumed = 0;
    // fromRawData makes no copy; it stays valid because bytes outlives the call.
    Read(version, QByteArray::fromRawData(bytes.constData() + 4, bytes.size() - 4), &consumed);
    return true;
}

bool WorkScheme::SaveToFile(const QString& path) const
{
    QByteArray bytes;
    // The version stamped is 19, the layout Write produces.
    WriteInt(&bytes, 19);
    Write(&bytes);
    return WriteWholeFile(path, bytes, false);
}
