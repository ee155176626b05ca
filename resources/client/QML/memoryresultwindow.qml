import QtQuick 2.15

// The memory game's records: the praise, the records by moves and by time (lines of rich
// text from the "attemps" and "times" models), the close cell and the alarm cell.
MatrixScreen {
    id: root
    objectName: "memoryresultwindow"

    Image {
        anchors.fill: parent
        source: "qrc:/PICTURES/BG2.png"
        fillMode: Image.Stretch
    }

    Text {
        id: resultText
        objectName: "resulttext"
        x: 0
        y: 0
        width: root.width
        height: 180 * root.ky
        font.family: "Tahoma"
        font.pointSize: Math.max(1, 80 * Math.min(root.kx, root.ky))
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    Repeater {
        model: 2
        Text {
            objectName: index === 0 ? "attemptsheading" : "timesheading"
            x: (index === 0 ? 50 : 960) * root.kx
            y: 250 * root.ky
            width: 890 * root.kx
            height: 100 * root.ky
            font.family: "Tahoma"
            font.pointSize: Math.max(1, 41 * Math.min(root.kx, root.ky))
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: index === 0 ? root.attemptsHeading : root.timesHeading
        }
    }
    property string attemptsHeading: ""
    property string timesHeading: ""

    Repeater {
        model: 2
        Rectangle {
            x: (index === 0 ? 50 : 960) * root.kx
            y: 350 * root.ky
            width: 890 * root.kx
            height: 500 * root.ky
            color: "transparent"
            border.width: 2
            radius: 15
            clip: true
            ListView {
                objectName: index === 0 ? "attemptslist" : "timeslist"
                anchors.fill: parent
                anchors.margins: 4
                model: index === 0 ? (typeof attemps !== "undefined" ? attemps : null)
                                   : (typeof times !== "undefined" ? times : null)
                delegate: Text {
                    width: ListView.view.width
                    textFormat: Text.RichText
                    text: display
                    font.family: "Tahoma"
                    font.pointSize: Math.max(1, 22 * Math.min(root.kx, root.ky))
                    horizontalAlignment: Text.AlignHCenter
                }
            }
        }
    }

    function init() {
        var close = addCell(0, 100, 920, 375, 100)
        if (close) {
            close.setText(qsTr("ЗАКРЫТЬ"), "", "")
            close.textBold = true
            close.setTextSz(38, 38, 38)
        }
        var alarm = addCell(1, 1430, 920, 375, 100)
        if (alarm)
            alarm.setPictureWithAnimation("qrc:/PICTURES/attention_start.svg",
                                          "qrc:/PICTURES/attention_start.svg",
                                          "qrc:/PICTURES/attention_start.svg")
        addCommonElements()
        // At the bottom edge, so that the countdown does not hide the cards.
        var panel = dialog
        if (panel)
            panel.y = Qt.binding(function() { return root.height - panel.height - 5 * root.ky })
    }

    function setResultText(restxt) { resultText.text = restxt }
    function setTableNames(attemptxt, timetxt) {
        attemptsHeading = attemptxt
        timesHeading = timetxt
    }
    function scrollList() {}

    // The long styling forms of the board and list screens: the text window's colours and
    // border do not exist here, only the screen and card colours are taken.
    function setWindowParams(background, textBackground, inputText) { color = background }
    function setButtonBackground(normal, flash, disable, textBorder) {
        styleBackground = [normal, flash, disable]
        restyleCells()
    }
}
