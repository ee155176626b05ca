import QtQuick 2.15

// The start screen: the start cell leading to the main menu and the alarm cell.
MatrixScreen {
    id: root
    objectName: "startwindow"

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
}
