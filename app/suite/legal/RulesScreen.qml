import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The rules screen, pushed on the page stack: the open sets of rules, their ticks and the
// acceptance. It closes with true after accepting, false for "Not now" and no result for the
// close button and Escape.
Page {
    id: screen
    property QtObject api
    property var status
    property bool needPlatform
    property bool needSocial
    signal finished(var result)
    readonly property alias rules: rulesState

    RulesScreenState {
        id: rulesState
        api: screen.api
        status: screen.status
        needPlatform: screen.needPlatform
        needSocial: screen.needSocial
        onFinished: (result) => {
            screen.finished(result)
            Nav.close(screen, result)
        }
    }

    // Escape leaves the screen like its close button.
    Shortcut {
        sequence: StandardKey.Cancel
        enabled: screen.StackView.status === StackView.Active
        onActivated: rulesState.dismiss()
    }

    background: HudBackground {}

    header: HudTopBar {
        objectName: "topBar"
        title: ZoruText.rt(rulesState.title)
        leftPadding: 4
        leading: ToolButton {
            objectName: "closeButton"
            contentItem: HudIcon { name: "close" }
            onClicked: rulesState.dismiss()
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: 16
            y: 16
            width: scroller.width - 32
            spacing: 0

            Text {
                objectName: "platformIntro"
                visible: rulesState.needPlatform
                Layout.fillWidth: true
                text: ZoruText.rt(rulesState.platformIntro)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            RulesPoints {
                objectName: "platformPoints"
                visible: rulesState.needPlatform
                Layout.topMargin: 12
                Layout.bottomMargin: 16
                Layout.fillWidth: true
                points: rulesState.platformPoints
            }

            Text {
                objectName: "socialIntro"
                visible: rulesState.needSocial
                Layout.fillWidth: true
                text: ZoruText.rt("A few rules for sharing posts, stories, videos and comments.")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyLarge
                color: Theme.onSurface
            }
            RulesPoints {
                objectName: "socialPoints"
                visible: rulesState.needSocial
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                Layout.fillWidth: true
                points: rulesState.socialPoints
            }

            // 8 px between buttons, 4 px between rows.
            Flow {
                Layout.fillWidth: true
                spacing: 4
                Repeater {
                    model: rulesState.links
                    delegate: Item {
                        required property var modelData
                        implicitWidth: linkButton.implicitWidth + 4
                        implicitHeight: linkButton.implicitHeight
                        HudButton {
                            id: linkButton
                            objectName: "link_" + parent.modelData.key
                            kind: "text"
                            text: ZoruText.rt(parent.modelData.label)
                            onClicked: rulesState.openLink(parent.modelData.key)
                        }
                    }
                }
            }

            RulesTick {
                objectName: "platformTick"
                visible: rulesState.needPlatform
                Layout.fillWidth: true
                label: rulesState.platformAcceptText
                checked: rulesState.platformTicked
                onToggled: (on) => rulesState.platformTicked = on
            }
            RulesTick {
                objectName: "privacyTick"
                visible: rulesState.needPlatform
                Layout.fillWidth: true
                label: rulesState.privacyText
                checked: rulesState.privacyTicked
                onToggled: (on) => rulesState.privacyTicked = on
            }
            RulesTick {
                objectName: "socialTick"
                visible: rulesState.needSocial
                Layout.fillWidth: true
                label: rulesState.socialAcceptText
                checked: rulesState.socialTicked
                onToggled: (on) => rulesState.socialTicked = on
            }

            Text {
                objectName: "errorText"
                visible: rulesState.error !== ""
                Layout.topMargin: 8
                Layout.fillWidth: true
                text: rulesState.error
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.bodyMedium
                color: Theme.alert
            }

            HudButton {
                objectName: "acceptButton"
                Layout.topMargin: 12
                Layout.fillWidth: true
                enabled: rulesState.ready && !rulesState.saving
                text: rulesState.saving ? ZoruText.rt("Saving…") : ZoruText.rt("I accept, continue")
                onClicked: rulesState.accept()
            }
            HudButton {
                objectName: "notNowButton"
                Layout.fillWidth: true
                kind: "text"
                text: ZoruText.rt("Not now")
                onClicked: rulesState.decline()
            }
        }
    }
}
