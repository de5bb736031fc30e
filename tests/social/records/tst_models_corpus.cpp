// Replays every fuzz corpus file through the record readers.
#include "read_any_record.h"

#include <QDir>
#include <QFile>
#include <QTest>

// Qt Test calls replay_data once, then replay once per row. Nothing is asserted about the records,
// so a row passes when readAnyRecord returns normally.
class TestModelsCorpus : public QObject {
  Q_OBJECT

private slots:
  void replay_data()
  {
    QTest::addColumn<QString>("path");
    const QDir dir(QStringLiteral(PELORA_CORPUS_DIR));
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    // A missing directory gives an empty list, so this turns a wrong path into a failure.
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
      QTest::newRow(qPrintable(name)) << dir.filePath(name);
  }

  void replay()
  {
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    readAnyRecord(reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size()));
  }
};

QTEST_GUILESS_MAIN(TestModelsCorpus)
#include "tst_models_corpus.moc"
