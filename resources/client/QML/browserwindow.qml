import QtQuick 2.15
import QtWebView 1.15

// One web page full screen for a limited time. No cells: the screen reports cell 999 when the
// page has been shown for its time after loading, when loading failed, or when loading has
// not finished a minute after the show time would have run out.
MatrixScreen {
    id: root
    objectName: "browserwindow"

    WebView {
        id: web
        objectName: "webview"
        anchors.fill: parent

        onLoadingChanged: {
            switch (loadRequest.status) {
            case WebView.LoadStartedStatus:
                autoCloseTimer.restart()
                break
            case WebView.LoadSucceededStatus:
                // The engine's own error page also loads "successfully", with the error's text.
                if (loadRequest.errorString !== "") {
                    root.done()
                } else {
                    showTimer.restart()
                    autoCloseTimer.stop()
                }
                break
            case WebView.LoadFailedStatus:
                root.done()
                break
            }
        }
    }

    Timer {
        id: showTimer
        objectName: "showTimer"
        interval: 20000
        repeat: false
        onTriggered: root.done()
    }
    Timer {
        id: autoCloseTimer
        objectName: "autoCloseTimer"
        interval: 20000
        repeat: false
        onTriggered: root.done()
    }

    // Both timers stop so that the page is reported once.
    function done() {
        showTimer.stop()
        autoCloseTimer.stop()
        buttonClicked(999)
    }

    function init() {
        dialog = createElement("qrc:/QML/dialog.qml", {})
        if (dialog)
            dialog.setTextColor(dialogTextColor)
    }

    function setURL(newurl) { web.url = newurl }
    function setShowTime(sec) {
        showTimer.interval = sec * 1000
        autoCloseTimer.interval = (sec + 60) * 1000
    }

    function showUnreadnotification(text) {}
    function hideUnreadnotification() {}
    function changeConnectionState(state) {}
    function showBtn(id) {}
    function unMarkAllBtns() {}
}
