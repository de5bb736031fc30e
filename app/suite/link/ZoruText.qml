pragma Singleton
import QtQml
import Pelora

// The suite layer's texts for QML: text: ZoruText.rt("Connect").
// rt() reads `lang`, so each binding that calls it follows the language.
QtObject {
    readonly property string lang: AppLang.lang

    function rt(text: string): string {
        return ZoruTextTable.translate(lang, text)
    }
}
