import QtQuick 2.15

// The message panel with three buttons below its text (the calibration's result: repeat, chat,
// back); each button raises the screen's buttonClicked with its id, 1001 to 1003.
Rectangle {
    id: dialog
    objectName: "dialogWithButtons"
    readonly property real kx: parent ? parent.width / 1920 : 1
    readonly property real ky: parent ? parent.height / 1080 : 1
    property alias textColor: label.color
    property var captions: ["1", "2", "3"]
    signal buttonClicked(int id)

    visible: false
    opacity: 0.9
    z: 101
    color: parent ? parent.color : "#94B2D6"
    radius: 20 * kx
    border.color: "white"
    border.width: Math.max(1, 4 * kx)
    width: Math.max(label.width, buttons.width) + 120 * kx
    height: label.height + buttons.height + 120 * ky
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0

    Text {
        id: label
        anchors.horizontalCenter: parent.horizontalCenter
        y: 40 * dialog.ky
        color: "#FF0000"
        font.pointSize: Math.max(1, 32 * Math.min(dialog.kx, dialog.ky))
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
    }
    Row {
        id: buttons
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: label.bottom
        anchors.topMargin: 40 * dialog.ky
        spacing: 40 * dialog.kx
        Repeater {
            model: 3
            Rectangle {
                objectName: "dialogButton" + (1001 + index)
                width: 260 * dialog.kx
                height: 90 * dialog.ky
                radius: 15 * dialog.kx
                color: "#000040"
                border.color: "white"
                border.width: Math.max(1, 2 * dialog.kx)
                Text {
                    anchors.centerIn: parent
                    text: dialog.captions[index]
                    color: "white"
                    font.pointSize: Math.max(1, 24 * Math.min(dialog.kx, dialog.ky))
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: dialog.buttonClicked(1001 + index)
                }
            }
        }
    }

    function showDialog(text) {
        label.text = text
        visible = true
    }
    function hideDialog() { visible = false }
    function setTextColor(c) { label.color = c }
    function setButtonsText(first, second, third) { captions = [first, second, third] }
}
