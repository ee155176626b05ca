#pragma once

#include <QMap>

#include <functional>

class ConsoleHost;
class ConsoleScreenBase;

// The screens of the console by id: 1 start window, 2 settings, 3 calibration, 4 EEG graph,
// 5 chat preview. A screen joins the console with one line in consoleScreenFactories().
namespace ConsoleScreens {
constexpr int Start = 1;
constexpr int Settings = 2;
constexpr int Calibration = 3;
constexpr int Graph = 4;
constexpr int Preview = 5;
} // namespace ConsoleScreens

using ConsoleScreenFactory = std::function<ConsoleScreenBase*(ConsoleHost& host)>;

QMap<int, ConsoleScreenFactory> consoleScreenFactories();
