/*
 * Declares the interface profile held by value in ProgramConfig's scheme list: public fields with
 * defaults, the binary record reader and writer, and .schm file helpers. Colours are opaque ARGB
 * values; each five-element array holds one value per game level.
 */
#pragma once

#include "ConfigUtils.h"

#include <QString>
#include <QtGlobal>

// One interface profile: flashing timings, colours, sizes, calibration, training-game and
// memory-game options. Held by value in ProgramConfig's list; stored as one record.
class WorkScheme : public ConfigUtils
{
public:
    // The count Write stores before the colour block and the size of ColorMembers; a new colour
    // needs an entry there at the file position it takes.
    static constexpr int ColorCount = 17;
    // Rows of the level table a record keeps; Read skips stored rows beyond this and Write always
    // stores this many.
    static constexpr int LevelCount = 5;

    WorkScheme() = default;
    WorkScheme(const WorkScheme&) = default;
    WorkScheme& operator=(const WorkScheme&) = default;
    ~WorkScheme() override = default;

    bool operator==(const WorkScheme& other) const;
    bool operator!=(const WorkScheme& other) const { return !(*this == other); }

    // Reads one record at the given layout version from the start of data; consumed, if not null,
    // gets the bytes used.
    void Read(int version, const QByteArray& data, int* consumed);
    // Appends one record in the newest layout, with no version in front.
    void Write(QByteArray* out) const;
    // False when the file cannot be read, is shorter than 4 bytes or has a version below 8.
    bool LoadFromFile(const QString& path);
    // The contents of a .schm file already read: the version, then one record.
    bool ReadFile(const QByteArray& bytes);
    // Writes version 19 and one record.
    bool SaveToFile(const QString& path) const;

    // The 17 colours by their index in the file (opaque ARGB, 0xFFRRGGBB).
    quint32& Color(int index);
    quint32 Color(int index) const;

    QString m_Name;
    int m_ShowStimulTime = 13;
    int m_HideStimulTime = 6;
    int m_HideDialogDelay = 6;
    int m_CellBorderWidth = 0;
    int m_TextSzInCell = 30;
    int m_Text2SzInCell = 30;
    int m_Text3SzInCell = 30;
    int m_UseFlashPicture = 0;
    int m_FlashPictureMargins = 0;
    int m_FlashPictureOverlayOpacity = 0;
    QString m_StimulPicture;
    int m_KeyboardType = 0;
    int m_Spare = 10;
    int m_CalibCirclesCount = 5;
    int m_CalibButtonsCheck = 18;
    int m_TextSzInCellFast = 20;
    int m_CellShowBorderWidth = 2;

    quint32 m_BackgroundColorMainWindow = 0xFF94B2D6;
    quint32 m_BackgroundColorChatWindow = 0xFFA6A6A6;
    quint32 m_TextColorInChatWindow = 0xFF000040;
    quint32 m_TextToDelColorInChatWindow = 0xFFFF0000;
    quint32 m_CellColorAtNormal = 0xFF000040;
    quint32 m_CellColorAtFlash = 0xFFFFFFFF;
    quint32 m_CellColorAtDisable = 0xFF687DAA;
    quint32 m_SignColorAtNormal = 0xFFFFFFFF;
    quint32 m_SignColorAtFlash = 0xFF515151;
    quint32 m_SignColorAtDisable = 0xFFCADAEA;
    quint32 m_CellBorderColor = 0xFF8B0000;
    quint32 m_CellBorderColorFlash = 0xFF8B0000;
    quint32 m_CellBorderColorDisable = 0xFF8B0000;
    quint32 m_TextColorInDialog = 0xFFFF0000;
    quint32 m_ColorOverlayFlashPicture = 0xFFFFFFFF;
    quint32 m_ColorChatWindowBorder = 0xFF000000;
    quint32 m_CellShowBorderColor = 0xFFFF0000;

    int m_CalibrationRelaxTime = 15;
    // Index 0 to 4 is the game level; a record stores one row per level with the value of each of
    // the six arrays at that index.
    int m_GameShowStimulTime[LevelCount] = {20, 18, 16, 14, 13};
    int m_GameHideStimulTime[LevelCount] = {12, 10, 9, 8, 8};
    int m_GameCalibButtonsCheck[LevelCount] = {10, 10, 8, 6, 5};
    int m_GameCalibCirclesCount[LevelCount] = {5, 5, 5, 5, 5};
    int m_GameCL0[LevelCount] = {50, 55, 60, 70, 80};
    int m_GameCL1[LevelCount] = {20, 25, 30, 35, 40};
    int m_CheckboardParadigm = 0;
    int m_CheckboardParadigmStimulusCount = 10;
    int m_CalibrationKeyboard = 0;
    int m_MemorySecondCardTime = 2;
    int m_MemoryStartDisplay = 5;
    int m_MemoryGoalsTime = 10;
    int m_MemoryRowsCount = 4;
    int m_MemoryColsCount = 4;
    int m_MemoryCardBack = 0;
    int m_MemoryPictures = 0;
    int m_MemoryColor = 0;
};
