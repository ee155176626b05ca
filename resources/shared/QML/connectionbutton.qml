import QtQuick 2.15

// The server connection indicator in the screen's top-left corner: red not connected,
// orange connecting, green connected; hidden for state -1.
Rectangle {
    objectName: "connectionbutton"
    readonly property real kx: parent ? parent.width / 1920 : 1
    readonly property real ky: parent ? parent.height / 1080 : 1
    property int connectionState: 0

    x: 10 * kx
    y: 10 * ky
    width: 30 * Math.min(kx, ky)
    height: width
    radius: width / 2
    border.color: "white"
    border.width: Math.max(1, 2 * kx)
    z: 90
    visible: connectionState >= 0
    color: connectionState === 2 ? "#00B000" : (connectionState === 1 ? "#FF9900" : "#E00000")

    function setState(state) { connectionState = state }
}
