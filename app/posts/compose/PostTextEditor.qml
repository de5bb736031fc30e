import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pelora

// The main text of a post form: large centred text on the chosen background, or the plain
// field of `minLines` to `maxLines` lines with its counter. The state cuts what is too long.
Item {
    id: root
    property PostFormState form
    property string hint
    property int minLines: 4
    property int maxLines: 12
    property real colouredHeight: 180
    // The field shown now: the toolbox types its emoji into it.
    readonly property Item field: form.coloured ? colouredField : plainField

    implicitHeight: form.coloured ? colouredBox.height : plain.implicitHeight

    Item {
        id: colouredBox
        objectName: "colouredEditor"
        visible: root.form.coloured
        width: root.width
        height: Math.max(root.colouredHeight, colouredField.implicitHeight + 40)

        BgGradient {
            anchors.fill: parent
            css: root.form.bgCss
            radius: 12
        }

        TextArea {
            id: colouredField
            objectName: "colouredField"
            anchors.centerIn: parent
            width: parent.width - 32
            text: root.form.text
            onTextChanged: if (root.form.coloured) root.form.text = text
            wrapMode: TextEdit.Wrap
            horizontalAlignment: TextEdit.AlignHCenter
            font.pixelSize: 22
            font.weight: Font.ExtraBold
            color: root.form.bgDark ? "#1F2937" : "white"
            // A black cursor on light backgrounds, white on dark ones, as the text.
            cursorDelegate: Rectangle {
                width: 2
                color: root.form.bgDark ? "black" : "white"
                visible: colouredField.cursorVisible
            }
            selectByMouse: true
            background: null
        }
    }

    ColumnLayout {
        id: plain
        visible: !root.form.coloured
        width: root.width
        spacing: 4

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(Math.max(plainField.implicitHeight, linesHeight(root.minLines)),
                                             linesHeight(root.maxLines))
            radius: Theme.fieldRadius
            color: Theme.fieldFill
            border.width: plainField.activeFocus ? Theme.fieldFocusBorder : 1
            border.color: plainField.activeFocus ? Theme.primary : Theme.line

            function linesHeight(lines) {
                return plainField.topPadding + plainField.bottomPadding + lines * metrics.lineSpacing
            }
            FontMetrics { id: metrics; font: plainField.font }

            ScrollView {
                anchors.fill: parent
                TextArea {
                    id: plainField
                    objectName: "textField"
                    text: root.form.text
                    onTextChanged: if (!root.form.coloured) root.form.text = text
                    placeholderText: root.hint
                    placeholderTextColor: Theme.muted
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodyLarge
                    color: Theme.onSurface
                    selectByMouse: true
                    leftPadding: Theme.fieldPadding
                    rightPadding: Theme.fieldPadding
                    topPadding: 12
                    bottomPadding: 12
                    background: null
                    // Sentences start with a capital where the input method offers it.
                    inputMethodHints: Qt.ImhNone
                }
            }
        }

        Text {
            objectName: "textCounter"
            Layout.alignment: Qt.AlignRight
            text: root.form.textLength + "/" + root.form.textLimit
            textFormat: Text.PlainText
            font: Theme.bodySmall
            color: Theme.muted
        }
    }
}
