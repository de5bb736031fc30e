import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Pelora

// The head of the feed's list: stories, the composer bar, today's birthdays, the
// "On this day" hint and, without posts, the welcome text.
Item {
    id: header
    property FeedScreenState feed
    property real columnWidth: width

    implicitHeight: column.implicitHeight + 10

    ColumnLayout {
        id: column
        width: header.columnWidth
        x: (header.width - width) / 2
        spacing: 10

        StoriesStrip {
            objectName: "storiesStrip"
            Layout.fillWidth: true
            rings: header.feed.stories
            onChanged: header.feed.requestReload()
        }

        HudPanel {
            objectName: "composerBar"
            Layout.fillWidth: true
            strength: 0.4
            padding: 12
            contentItem: RowLayout {
                spacing: 12
                Avatar {
                    size: 40
                    url: peloraState && peloraState.hasMeta ? peloraState.meta.me.avatar : ""
                    name: peloraState && peloraState.hasMeta ? peloraState.meta.me.name : ""
                }
                Text {
                    Layout.fillWidth: true
                    text: I18n.t("What is on your mind?")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.bodyLarge
                    color: Theme.muted
                }
                HudIcon {
                    name: "photo_library"
                    color: "#2BF0A0"
                }
            }
            TapHandler { onTapped: header.feed.compose() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }

        HudCard {
            objectName: "birthdaysCard"
            Layout.fillWidth: true
            visible: header.feed.birthdays.length > 0
            padding: 14
            contentItem: ColumnLayout {
                spacing: 8
                Text {
                    text: "🎂 " + I18n.t("Birthdays")
                    textFormat: Text.PlainText
                    font: Theme.titleSmall
                    color: Theme.onSurface
                }
                Repeater {
                    model: header.feed.birthdays
                    delegate: RowLayout {
                        id: birthday
                        required property var modelData
                        objectName: "birthday-" + modelData.username
                        Layout.fillWidth: true
                        spacing: 10
                        Avatar {
                            size: 36
                            url: birthday.modelData.avatar
                            name: birthday.modelData.name
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 1
                            Text {
                                Layout.fillWidth: true
                                text: birthday.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: Theme.bodyMedium.pixelSize
                                font.weight: Font.DemiBold
                                color: Theme.onSurface
                            }
                            Text {
                                objectName: "birthdayLine"
                                Layout.fillWidth: true
                                text: birthday.modelData.line
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font: Theme.bodySmall
                                color: Theme.muted
                            }
                        }
                        HudIconButton {
                            objectName: "sendWish"
                            iconName: "chat"
                            ToolTip.text: I18n.t("Send a wish in Tavrek")
                            onClicked: header.feed.sendWish(birthday.modelData.username)
                        }
                        TapHandler { onTapped: header.feed.openProfile(birthday.modelData.username) }
                    }
                }
            }
        }

        HudCard {
            objectName: "memoriesCard"
            Layout.fillWidth: true
            visible: header.feed.memories > 0
            padding: 14
            contentItem: RowLayout {
                spacing: 12
                Text {
                    text: "🕰️"
                    textFormat: Text.PlainText
                    font.pixelSize: 24
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: I18n.t("On this day")
                        textFormat: Text.PlainText
                        font: Theme.titleSmall
                        color: Theme.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: I18n.t("You have memories from this day in earlier years.")
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Theme.bodySmall
                        color: Theme.muted
                    }
                }
                HudIcon {
                    name: "chevron_right"
                    color: Theme.muted
                }
            }
            TapHandler { onTapped: header.feed.openMemories() }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }

        ColumnLayout {
            objectName: "welcome"
            Layout.fillWidth: true
            visible: header.feed.empty
            spacing: 4
            EmptyState {
                Layout.fillWidth: true
                icon: "groups"
                text: I18n.t("Welcome to VELUNA Pelora")
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: I18n.t("Add friends and join groups to see their posts here. Write your first post above.")
                textFormat: Text.PlainText
                font: Theme.bodyMedium
                color: Theme.muted
            }
        }
    }
}
