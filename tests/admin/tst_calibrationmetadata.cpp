/*
 * Checks how CalibrationMetadata turns a calibration's results, a ProgramConfig and a WorkScheme
 * into a list of named event parameters and a JSON text. describesTheCalibration fills all three
 * sources and checks two things: the order of the parameter names, and the JSON values, including
 * the keyboard type and EEG device type turned into names. The data-driven names test calls those
 * two name lookups directly and covers the cases that fall back to "unknown".
 */
#include "admin/console/CalibrationMetadata.h"
#include "common/config/ProgramConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TestCalibrationMetadata : public QObject
{
    Q_OBJECT

private slots:
    void describesTheCalibration();
    void names_data();
    void names();
};

// Each source field gets a different number, so a key that read the wrong field would fail the
// JSON comparison.
void TestCalibrationMetadata::describesTheCalibration()
{
    ProgramConfig config;
    config.m_UseHTTP = 0;
    config.m_EegEmulator = 1;
    config.m_ClassificationEmulator = 0;
    config.m_EegDeviceType = 4;
    WorkScheme scheme;
    scheme.m_CheckboardParadigmStimulusCount = 7;
    scheme.m_CalibCirclesCount = 4;
    scheme.m_CalibButtonsCheck = 12;
    scheme.m_KeyboardType = 1;

    CalibrationMetadata meta;
    meta.cl0 = 73;
    meta.cl1 = 60;
    meta.rows = 5;
    meta.cols = 9;
    // The flag comes out as the integer 1 under chess_flashing_mode, not as a JSON boolean.
    meta.checkerboard = true;

    const QList<WebServiceEventParam> params = meta.params(config, scheme);
    QStringList names;
    for (const WebServiceEventParam& param : params)
        names << param.name;
    // Comparing lists rather than sets makes the order of the parameters part of the rule.
    QCOMPARE(names, (QStringList{"cl0", "cl1", "row_count", "col_count", "chess_flashing_mode",
                                 "cells_to_flash_count", "calibration_cycles", "calibration_letters",
                                 "http_classificator", "emulation_eeg", "emulation_classificator", "keyboard",
                                 "eeg_type"}));

    // json() returns text, so it is parsed back. Text that is not a JSON object would give an
    // empty object and fail the comparison.
    const QJsonObject json = QJsonDocument::fromJson(meta.json(config, scheme).toUtf8()).object();
    const QJsonObject expected{{"cl0", 73},
                               {"cl1", 60},
                               {"row_count", 5},
                               {"col_count", 9},
                               {"chess_flashing_mode", 1},
                               {"cells_to_flash_count", 7},
                               {"calibration_cycles", 4},
                               {"calibration_letters", 12},
                               {"http_classificator", 0},
                               {"emulation_eeg", 1},
                               {"emulation_classificator", 0},
                               {"keyboard", "three"},
                               {"eeg_type", "tarn"}};
    QCOMPARE(json, expected);
}

void TestCalibrationMetadata::names_data()
{
    QTest::addColumn<int>("keyboardType");
    QTest::addColumn<QString>("keyboard");
    QTest::addColumn<int>("deviceType");
    QTest::addColumn<QString>("eeg");

    // Type 0 gives "standart", spelled as the code returns it. Type 1 gives "three" in the first
    // test.
    QTest::newRow("standard") << 0 << "standart" << 4 << "tarn";
    QTest::newRow("ssvep1") << 2 << "ssvep1" << 2 << "unknown";
    QTest::newRow("ssvep2") << 3 << "ssvep2" << 3 << "unknown";
    QTest::newRow("new") << 4 << "new" << 0 << "unknown";
    // Both out-of-range values fall back to "unknown". Of the device types tried here, only 4 has
    // a name of its own.
    QTest::newRow("other") << 9 << "unknown" << -4 << "unknown";
}

void TestCalibrationMetadata::names()
{
    QFETCH(int, keyboardType);
    QFETCH(QString, keyboard);
    QFETCH(int, deviceType);
    QFETCH(QString, eeg);
    QCOMPARE(CalibrationMetadata::keyboardName(keyboardType), keyboard);
    QCOMPARE(CalibrationMetadata::eegTypeName(deviceType), eeg);
}

QTEST_GUILESS_MAIN(TestCalibrationMetadata)
#include "tst_calibrationmetadata.moc"
