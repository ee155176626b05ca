import QtQuick 2.12

// The head seen from above with the electrode markers, and the headset's battery below it.
Rectangle {
    id: root
    color: "white"

    property real headWidth: head.width
    property real headHeight: head.height

    function addElectode(text, id) {
        var component = Qt.createComponent("electrode.qml")
        if (component.status !== Component.Ready)
            return false
        var marker = component.createObject(head, { "label": text, "position": id })
        return marker !== null
    }

    function setElectrodeState(id, resist, replaced) {
        if (id < 0 || id >= head.children.length)
            return false
        head.children[id].setState(resist, replaced)
        return true
    }

    function setBattareyCharge(batCharge) {
        var c = Math.max(0, Math.min(100, batCharge))
        if (c < 25)
            bar.color = "red"
        else if (c < 50)
            bar.color = "orange"
        else if (c < 75)
            bar.color = "#AAF764"
        else
            bar.color = "green"
        bar.width = c * (battery.width - 2 * battery.border.width) / 100
        batteryText.text = batCharge + "%"
        return true
    }

    // The nose.
    Rectangle {
        x: root.width / 2 - 1; y: 0
        width: 2; height: 100
        color: "black"
        rotation: 45
        transformOrigin: Item.Top
    }
    Rectangle {
        x: root.width / 2 - 1; y: 0
        width: 2; height: 100
        color: "black"
        rotation: -45
        transformOrigin: Item.Top
    }

    // The ears.
    Rectangle {
        x: 0; y: head.y + head.height / 2 - height / 2
        width: 100; height: 100; radius: 50
        border.width: 2
    }
    Rectangle {
        x: root.width - width; y: head.y + head.height / 2 - height / 2
        width: 100; height: 100; radius: 50
        border.width: 2
    }

    Rectangle {
        id: head
        x: 30; y: 30
        width: root.width - 60
        height: root.height - 110
        border.width: 2
        radius: width / 2
    }

    Rectangle {
        id: battery
        width: 300; height: 50
        border.width: 2
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20

        Rectangle {
            x: parent.width; y: (parent.height - height) / 2
            width: 15; height: 30
            color: "black"
        }
        Rectangle {
            id: bar
            x: battery.border.width; y: battery.border.width
            height: battery.height - 2 * battery.border.width
            width: 0
            color: "red"
        }
        Text {
            id: batteryText
            anchors.centerIn: parent
            font.pixelSize: battery.height - 20
            text: "0%"
        }
    }
}
