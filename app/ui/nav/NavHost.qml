import QtQuick
import QtQuick.Controls.Material
import Pelora

// The root's page stack, the run's one snack bar and the yes/no dialogs: shows what Nav asks for.
Item {
    id: host
    // The first page, under every pushed one.
    property Item home
    readonly property alias stack: stack
    property string user: session ? session.username : ""

    StackView {
        id: stack
        objectName: "navStack"
        anchors.fill: parent
        initialItem: host.home
    }

    // The snack bar and the dialogs are loaded by address when first asked for: the first
    // screen shows neither, and their types then cost nothing before it.
    property int snackRequest: 0

    Loader {
        id: snackLoader
        active: false
        source: "../theme/HudSnackBar.qml"
        onLoaded: {
            item.objectName = "snackBar"
            item.actionTaken.connect(() => Nav.snackActionTaken(host.snackRequest))
        }
    }

    function snackBar() {
        snackLoader.active = true
        return snackLoader.item
    }

    property Component confirmDialog: null

    function confirmDialogComponent() {
        if (!confirmDialog)
            confirmDialog = Qt.createComponent("ConfirmDialog.qml")
        return confirmDialog
    }

    Shortcut {
        sequences: [StandardKey.Back]
        enabled: stack.depth > 1
        onActivated: host.closeAt(stack.depth - 1)
    }

    // Pages closed while another page covers them: they go when the way back reaches them,
    // so the pages above stay open.
    property var closedPages: []

    function isClosed(page) {
        return closedPages.indexOf(page) >= 0
    }

    function closeAt(index) {
        if (index <= 0)
            return
        if (index < stack.depth - 1) {
            closedPages = closedPages.concat([stack.get(index, StackView.DontLoad)])
            return
        }
        let below = index - 1
        while (below > 0 && isClosed(stack.get(below, StackView.DontLoad)))
            --below
        const kept = stack.get(below, StackView.DontLoad)
        closedPages = closedPages.filter(page => page && host.indexOf(page) >= 0 && host.indexOf(page) < below)
        stack.pop(kept)
    }

    function indexOf(page) {
        for (let i = 0; i < stack.depth; ++i) {
            if (stack.get(i, StackView.DontLoad) === page)
                return i
        }
        return -1
    }

    Connections {
        target: Nav
        function onToastRequested(text) {
            const snack = host.snackBar()
            host.snackRequest = 0
            snack.show(text)
        }
        function onSnackActionRequested(request, text, action, ms) {
            const snack = host.snackBar()
            host.snackRequest = request
            snack.showAction(text, action, ms)
        }
        function onConfirmRequested(request, message, action, danger) {
            const dialog = host.confirmDialogComponent().createObject(host, {
                request: request, message: message, action: action, danger: danger
            })
            dialog.open()
        }
        function onPushRequested(request, page, properties, replace) {
            // The first page is never replaced.
            const item = replace && stack.depth > 1 ? stack.replace(page, properties) : stack.push(page, properties)
            if (item)
                Nav.pageShown(request, item)
            else
                Nav.answer(request, undefined)
        }
        function onCloseRequested(page) {
            host.closeAt(host.indexOf(page))
        }
    }

    // Pages opened for one user do not stay over the login screen or for the next user.
    onUserChanged: {
        closedPages = []
        stack.pop(null)
    }
}
