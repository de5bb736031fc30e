/*
 * Builds the installer script as text; nothing is run or written here. Paths enter as
 * single-quoted literals, in which PowerShell expands no variables, and the rest of the script
 * refers to them through $zip, $work, $dest and $exe.
 */
#include "update_script.h"

#include <QStringList>

namespace {

bool readAsSingleQuote(QChar c) { return c == QLatin1Char('\'') || (c.unicode() >= 0x2018 && c.unicode() <= 0x201B); }

} // namespace

QString powerShellQuoted(const QString &text) {
  // For example, it's becomes 'it''s'.
  QString quoted = QStringLiteral("'");
  for (QChar c : text) {
    quoted += c;
    if (readAsSingleQuote(c))
      quoted += c;
  }
  return quoted + QLatin1Char('\'');
}

QString zoruApplyScript(const QString &destination, const QString &program, qint64 processId, bool relaunch,
                        const QString &work, const QString &archive) {
  // The four paths are filled in by one arg() call, so a "%1" inside a path is not replaced again.
  // The work folder is cleared first because the script copies the first folder it finds there.
  // Robocopy exit codes below 8 mean success. The archive is deleted last, so a failed copy leaves
  // it in place.
  QStringList lines{
      QStringLiteral("$zip = %1; $work = %2; $dest = %3; $exe = %4")
          .arg(powerShellQuoted(archive), powerShellQuoted(work), powerShellQuoted(destination),
               powerShellQuoted(program)),
      QStringLiteral("Wait-Process -Id %1 -Timeout 120 -ErrorAction SilentlyContinue").arg(processId),
      QStringLiteral("Start-Sleep -Milliseconds 700"),
      QStringLiteral("try {"),
      QStringLiteral("  if (Test-Path -LiteralPath $work) { Remove-Item -LiteralPath $work -Recurse -Force }"),
      QStringLiteral("  Expand-Archive -LiteralPath $zip -DestinationPath $work -Force -ErrorAction Stop"),
      QStringLiteral("  $src = Get-ChildItem -LiteralPath $work -Directory | Select-Object -First 1"),
      QStringLiteral("  if (-not $src) { throw 'empty update' }"),
      QStringLiteral("  robocopy $src.FullName $dest /E /R:5 /W:1 /NFL /NDL /NJH /NJS /NP | Out-Null"),
      QStringLiteral("  if ($LASTEXITCODE -ge 8) { throw \"copy failed (robocopy $LASTEXITCODE)\" }"),
      QStringLiteral("  Remove-Item -LiteralPath $work -Recurse -Force"),
      QStringLiteral("  Remove-Item -LiteralPath $zip -Force"),
      QStringLiteral("} catch {"),
      QStringLiteral("  Add-Content -LiteralPath ($zip + '.log') -Value (\"$(Get-Date) \" + $_)"),
      QStringLiteral("}"),
  };
  // This line follows the catch block, so the program starts again even when the update failed.
  if (relaunch)
    lines << QStringLiteral("Start-Process -FilePath $exe");
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
