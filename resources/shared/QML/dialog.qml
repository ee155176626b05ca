import QtQuick 2.15

// The screen's message panel (start countdown, information texts): a rounded panel in the
// screen's colour with a white border, centred on the screen, hidden until shown.
Rectangle {
    id: dialog
    objectName: "dialog"
    readonly property real kx: parent ? parent.width / 1920 : 1
    readonly property real ky: parent ? parent.height / 1080 : 1
    property alias textColor: label.color

    visible: false
    opacity: 0.8
    z: 100
    color: parent ? parent.color : "#94B2D6"
    radius: 20 * kx
    border.color: "white"
    border.width: Math.max(1, 4 * kx)
    width: label.width + 120 * kx
    height: label.height + 80 * ky
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0

    readonly property real maxTextWidth: (parent ? parent.width * 0.9 : 1700) - 120 * kx

    // Measures the text on one line, so that short texts stay on one line and long ones wrap.
    Text {
        id: measure
        visible: false
        text: label.text
        font: label.font
    }
    Text {
        id: label
        anchors.centerIn: parent
        width: Math.min(measure.implicitWidth, dialog.maxTextWidth)
        color: "#FF0000"
        font.pointSize: Math.max(1, 32 * Math.min(dialog.kx, dialog.ky))
        font.bold: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    function showDialog(text) {
        label.text = text
        visible = true
    }
    function hideDialog() { visible = false }
    function setTextColor(c) { label.color = c }
}
