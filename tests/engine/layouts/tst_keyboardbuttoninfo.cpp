/*
 * Checks KeyboardButtonInfo, the value that describes one keyboard cell by its text, picture and
 * state. A default value is an empty normal key, and the state constants keep fixed numbers.
 * Equality looks at all three fields. A copy can be changed without touching the original, and a
 * value comes back equal after a round trip through QVariant.
 */
#include "engine/layouts/KeyboardButtonInfo.h"

#include <QVariant>
#include <QtTest>

class TestKeyboardButtonInfo : public QObject
{
    Q_OBJECT

private slots:
    void defaultIsEmptyNormalKey()
    {
        const KeyboardButtonInfo button;
        QVERIFY(button.text.isEmpty());
        QVERIFY(button.picture.isEmpty());
        QCOMPARE(button.state, int(KeyboardButtonInfo::StateNormal));
    }

    void statesMatchTheQmlCell()
    {
        // The ints are pinned so that renumbering the enum fails here instead of silently changing
        // what a stored state number means.
        QCOMPARE(int(KeyboardButtonInfo::StateNormal), 0);
        QCOMPARE(int(KeyboardButtonInfo::StateFlash), 1);
        QCOMPARE(int(KeyboardButtonInfo::StateDisabled), 2);
        QCOMPARE(int(KeyboardButtonInfo::StateShow), 3);
    }

    // Each row except "same" differs from the reference space key in exactly one field, so a ==
    // that skipped any one field would wrongly report true.
    void equalityComparesEveryField_data()
    {
        QTest::addColumn<KeyboardButtonInfo>("other");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same") << KeyboardButtonInfo(" ", "qrc:/PICTURES/space.svg", 0) << true;
        QTest::newRow("text") << KeyboardButtonInfo("", "qrc:/PICTURES/space.svg", 0) << false;
        QTest::newRow("picture") << KeyboardButtonInfo(" ", "qrc:/PICTURES/enter.svg", 0) << false;
        QTest::newRow("state") << KeyboardButtonInfo(" ", "qrc:/PICTURES/space.svg", 2) << false;
    }

    void equalityComparesEveryField()
    {
        QFETCH(KeyboardButtonInfo, other);
        QFETCH(bool, equal);
        const KeyboardButtonInfo space(" ", "qrc:/PICTURES/space.svg", 0);
        // Both operators are checked, because != is not required to be built from ==.
        QCOMPARE(space == other, equal);
        QCOMPARE(space != other, !equal);
    }

    void copiesAreIndependent()
    {
        KeyboardButtonInfo original(QStringLiteral("A"), QString(), 0);
        KeyboardButtonInfo copy = original;
        copy.text = QStringLiteral("B");
        copy.state = KeyboardButtonInfo::StateDisabled;
        QCOMPARE(original.text, QStringLiteral("A"));
        QCOMPARE(original.state, 0);
        // Travels through QVariant, as the screens' queued calls need.
        const QVariant wrapped = QVariant::fromValue(original);
        QVERIFY(wrapped.value<KeyboardButtonInfo>() == original);
    }
};

QTEST_GUILESS_MAIN(TestKeyboardButtonInfo)
#include "tst_keyboardbuttoninfo.moc"
