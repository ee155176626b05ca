import QtQuick 2.15

// The small, faint exit mark at the screen's right edge, for the carer's mouse.
Rectangle {
    readonly property real kx: parent ? parent.width / 1920 : 1
    readonly property real ky: parent ? parent.height / 1080 : 1
    objectName: "exitbutton"
    width: 20 * kx
    height: 20 * kx
    radius: width / 2
    x: parent ? parent.width - width : 0
    y: 0
    z: 90
    color: "grey"
    opacity: 0.2
    Text {
        anchors.centerIn: parent
        text: "X"
        color: "white"
        font.pixelSize: Math.max(1, parent.height * 0.7)
        font.bold: true
    }
    MouseArea {
        anchors.fill: parent
        onClicked: {
            if (parent.parent && parent.parent.exitApplication)
                parent.parent.exitApplication()
        }
    }
}
