#pragma once

#include "client/screens/BaseChatWindowProceed.h"

// Controller of the sector keyboard (window 7, shown as window 9): eight sectors of a circle
// flashed one at a time, for patients who cannot use the large matrix. A key costs two
// choices: its group on the overview (page 0), then the key on the group's letter page (1-6).
class ChatPieWindowProceed : public BaseChatWindowProceed
{
public:
    ChatPieWindowProceed(ScreenHost* host, ClientScreenServices* services);
    ~ChatPieWindowProceed() override = default;

    void init() override;
    void onSelected(int id) override;
    // This keyboard shows no suggestions.
    void showPredictionButtons() override {}

    // The eight sectors of the current page.
    void buildSectors();

private:
    void openPage(int newPage);
    void erase();
    void send();
    void typeKey(int id);
    void sendSubscreenEvent(int subscreen);
};
