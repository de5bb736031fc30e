import QtQuick
import QtQuick.Controls
import Pelora

// The bottom sheet of every reaction the server offers; picked(kind) on a tap.
// choices: [{key, emoji, label, mine}]; title: empty for none.
HudSheet {
    id: sheet
    objectName: "reactionPicker"
    property var choices: []
    property string title: I18n.t("Choose a reaction")
    signal picked(string kind)

    parent: Overlay.overlay
    modal: true

    contentItem: Column {
        padding: 20
        spacing: 14

        Text {
            width: sheet.width - 40
            visible: sheet.title !== ""
            text: sheet.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font: Theme.titleMedium
            color: Theme.onSurface
        }

        Flow {
            id: flow
            width: sheet.width - 40
            spacing: 10
            // Centred rows: the row's free space split on both sides.
            leftPadding: Math.max(0, (width - Math.min(width, sheet.choices.length * 82)) / 2)

            Repeater {
                model: sheet.choices
                delegate: Rectangle {
                    required property var modelData
                    objectName: "pick-" + modelData.key
                    width: 72
                    height: 72
                    radius: 14
                    color: modelData.mine ? Theme.alpha(Theme.accent, 0.18)
                                          : hover.hovered ? Theme.alpha(Theme.onSurface, 0.06) : "transparent"
                    Column {
                        anchors.centerIn: parent
                        spacing: 2
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: modelData.emoji
                            textFormat: Text.PlainText
                            font.pixelSize: 30
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: Math.min(implicitWidth, 68)
                            text: modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font: Theme.labelSmall
                            color: Theme.onSurface
                        }
                    }
                    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
                    TapHandler {
                        gesturePolicy: TapHandler.ReleaseWithinBounds
                        onTapped: {
                            sheet.picked(modelData.key)
                            sheet.close()
                        }
                    }
                }
            }
        }
    }
}
