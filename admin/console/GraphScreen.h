#pragma once

#include "admin/console/ConsoleScreen.h"

class GraphForm;

// Screen 4 of the console: the live EEG graph window, fed with every batch the main window gets.
class GraphScreen : public ConsoleScreen
{
    Q_OBJECT

public:
    explicit GraphScreen(ConsoleHost& host, QWidget* parent = nullptr);

    void retranslate() override;
    void onEegData(VEXO_EEG_DEVICES device, const VEXO_EEG_DATA_LIST& samples) override;

    GraphForm* form() const { return m_Form; }

private:
    GraphForm* m_Form = nullptr;
};
