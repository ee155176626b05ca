import QtQuick 2.15

// The notice of unread messages across the top of the screen, hidden until shown.
Rectangle {
    id: notice
    objectName: "unreadnotification"
    readonly property real kx: parent ? parent.width / 1920 : 1
    readonly property real ky: parent ? parent.height / 1080 : 1

    visible: false
    z: 95
    color: parent ? Qt.darker(parent.color, 1.15) : "#7F97B6"
    radius: 15 * kx
    border.color: "white"
    border.width: Math.max(1, 3 * kx)
    width: label.implicitWidth + 60 * kx
    height: label.implicitHeight + 30 * ky
    x: parent ? (parent.width - width) / 2 : 0
    y: 40 * ky

    Text {
        id: label
        anchors.centerIn: parent
        color: "#FF0000"
        font.pointSize: Math.max(1, 26 * Math.min(notice.kx, notice.ky))
        font.bold: true
    }

    function show(text) {
        label.text = text
        visible = true
    }
    function hide() { visible = false }
    function setTextColor(c) { label.color = c }
}
