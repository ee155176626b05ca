import QtQuick 2.15

// The memory game's start screen: the start cell opening the board and the alarm cell, over
// the game's background picture.
MatrixScreen {
    id: root
    objectName: "memorygamestartwindow"

    Image {
        anchors.fill: parent
        source: "qrc:/PICTURES/BG1.png"
        fillMode: Image.Stretch
    }

    function init() {
        var start = addCell(0, 100, 920, 375, 100)
        if (start) {
            start.setText(qsTr("СТАРТ"), "", "")
            start.textBold = true
            start.setTextSz(38, 38, 38)
        }
        var alarm = addCell(1, 1430, 920, 375, 100)
        if (alarm)
            alarm.setPictureWithAnimation("qrc:/PICTURES/attention_start.svg",
                                          "qrc:/PICTURES/attention_start.svg",
                                          "qrc:/PICTURES/attention_start.svg")
        addCommonElements()
    }

    function setStartButtonText(txt) {
        var start = cellById(0)
        if (start)
            start.setText(txt, "", "")
    }

    // No message notice over the game.
    function showUnreadnotification(text) {}
}
