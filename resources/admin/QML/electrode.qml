import QtQuick 2.12

// One electrode marker of the head diagram: its name, its impedance and a colour for the state.
Rectangle {
    id: marker

    property string label: ""
    property int position: 0
    property string state_: "red"
    property alias resistance: resistText.text

    objectName: "electrode" + position

    readonly property real w: parent ? parent.width : 0
    readonly property real h: parent ? parent.height : 0
    readonly property real cx: w / 2 - width / 2
    readonly property real cy: h / 2 - height / 2

    width: w / 11
    height: width
    radius: width / 2
    color: "red"
    border.width: 1
    border.color: "black"

    x: {
        switch (position) {
        case 0: return cx - Math.sqrt(3) * w / 12
        case 1: return cx - Math.sqrt(3) * w / 5
        case 2: return cx - w / 5
        case 5: return cx + w / 5
        case 6: return cx + Math.sqrt(3) * w / 5
        case 7: return cx + Math.sqrt(3) * w / 12
        case 8: return w - width + w / 30
        default: return cx
        }
    }
    y: {
        switch (position) {
        case 0: return cy + h / 12
        case 1: return cy + h / 5
        case 2: return cy + Math.sqrt(3) * h / 5
        case 4: return h - height - h / 20
        case 5: return cy + Math.sqrt(3) * h / 5
        case 6: return cy + h / 5
        case 7: return cy + h / 12
        case 9: return h / 20
        default: return cy
        }
    }

    function setState(resist, replaced) {
        // No value this second: no figure, and the colour stays as it was.
        if (resist === "" || resist === undefined || resist === null) {
            resistText.text = ""
            if (replaced)
                color = "gray"
            state_ = color
            return
        }
        resistText.text = resist + " kOm"
        if (replaced)
            color = "gray"
        else if (resist <= 10)
            color = "green"
        else if (resist <= 20)
            color = "yellow"
        else if (resist <= 30)
            color = "orange"
        else
            color = "red"
        state_ = color
    }

    Text {
        anchors.centerIn: parent
        font.pixelSize: marker.width / 3
        text: marker.label
    }

    Rectangle {
        anchors.top: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: resistText.width + 4
        height: resistText.height + 2
        color: "#AAAAAAAA"
        Text {
            id: resistText
            anchors.centerIn: parent
            text: "255 kOm"
        }
    }
}
