#pragma once

#include "client/screens/BaseChatWindowProceed.h"

#include <QMap>
#include <QString>
#include <QVector>

class ClientScreenServices;

// Controller of the memory game's board (window 21): deals face-down pairs of pictures, shows
// them all during the countdown, turns two cards per move as the patient chooses them, keeps a
// wrong pair up for the second-card pause, removes matched pairs and hands the time and moves
// to the records screen when one pair is left. Created once by the main window; every showing
// deals a new game.
class MemoryGameWindowProceed : public BaseChatWindowProceed
{
public:
    // One picture in its two variants; only the first is shown.
    struct Picture
    {
        QString shown;
        QString other;
    };

    // What a hand-made scheme may give is brought into this range.
    static constexpr int MinSide = 2;
    static constexpr int MaxSide = 10;

    MemoryGameWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~MemoryGameWindowProceed() override = default;

    int cellsPerFlash() override { return 0; }
    bool acceptPrediction(int id) override;
    void onSelected(int id) override;
    void init() override;
    void onFlashingStarted() override;

    void deal();
    void loadPictures();
    static void shuffleCells(QVector<int>& cells);
    static void shufflePictures(QVector<Picture>& pictures);
    void setCardFace(int cell, bool open);
    void hidePair(int cell1, int cell2);

    // The picture path of a pair; pairs beyond the list reuse its pictures.
    QString pairPicture(int pair) const;

    QMap<int, int> cardPairs;
    int firstPair = -1;
    int firstCell = -1;
    bool hideOnFlashing = false;
    int pairsLeft = 0;
    // On the host's monotonic clock, so that a game across midnight or a clock change
    // records its true duration.
    qint64 startMs = 0;
    int moves = 0;
    QVector<Picture> pictures;

private:
    void takeBoardSize();
    void style();
};
