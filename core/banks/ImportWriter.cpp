#include "banks/ImportWriter.h"

#include "editing/TestCreation.h"
#include "files/IniFile.h"
#include "files/TestFolder.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The texts go into a folder made a moment ago, where no file can be half replaced: they are
// written directly and made durable all at once (syncToDisk) before the records that name them.
bool writeFile(const QString &path, const QByteArray &bytes, QString *error)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly) && f.write(bytes) == bytes.size() && f.flush())
        return true;
    *error = u"Не удалось записать файл "_qs + path + u": "_qs + f.errorString();
    return false;
}

void syncToDisk(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

void writeRecord(IniFile &ini, const QString &s, const QuestionRecord &r)
{
    // The order in which the editor saves a record, then what its rich-text editor writes.
    ini.writeString(s, u"STS", r.sts);
    ini.writeString(s, u"CNT", r.cnt);
    ini.writeString(s, u"FLG", r.flg);
    ini.writeString(s, u"RES", r.res);
    ini.writeString(s, u"SOOTV", r.sootv);
    ini.writeString(s, u"BLS", r.bls);
    ini.writeString(s, u"VPR", r.vpr);
    for (int k = 1; k <= 8; ++k) {
        if (!r.otv[k - 1].isEmpty())
            ini.writeString(s, u"OTV"_qs + QString::number(k), r.otv[k - 1]);
    }
    for (int k = 0; k <= 8; ++k) {
        if (r.hei[k] > 4)
            ini.writeInt(s, u"HEI"_qs + QString::number(k), r.hei[k]);
    }
}

void writeChoices(IniFile &ini, const QString &s, const ChoiceList &list)
{
    // Compacted as the editor writes a list: the lines first, then empty keys up to STV15.
    int key = 0;
    for (const QString &line : list.lines) {
        if (!line.trimmed().isEmpty())
            ini.writeString(s, u"STV"_qs + QString::number(key++), line.left(200));
    }
    while (key < 16)
        ini.writeString(s, u"STV"_qs + QString::number(key++), QString());
    ini.writeBool(s, u"STVORIG", list.orig);
}

} // namespace

bool ImportWriter::write(const QString &categoryFolder, const QString &folderName, const QString &description,
                         const QList<const ImportedQuestion *> &questions, const Progress &progress, QString *error)
{
    // Made as the editor makes a new test, with its refusals.
    const TestCreation::Result created = TestCreation::createTest(categoryFolder, description, folderName);
    const QString folder = QDir(categoryFolder).filePath(folderName);
    if (!created.ok) {
        *error = created.message.isEmpty() ? u"Не удалось записать файл "_qs + TestFolder::filePath(folder, TestFolder::kTestIni)
                                           : QString(created.message).replace(u"\r\n"_qs, u"\n"_qs);
        return false;
    }
    IniFile testIni(TestFolder::filePath(folder, TestFolder::kTestIni));
    IniFile appIni(TestFolder::filePath(folder, TestFolder::kAppIni));
    IniFile pointsIni(TestFolder::filePath(folder, TestFolder::kPointsIni));
    bool anyPoints = false;
    bool anyList = false;
    bool anyTable = false;
    for (const ImportedQuestion *q : questions)
        anyPoints = anyPoints || (q->record.flg != u"V" && q->record.bls != u"0");
    if (anyPoints)
        testIni.writeInt(u"AAA", u"BALLS", 1);
    for (int n = 1; n <= int(questions.size()) && n <= 99; ++n) {
        const ImportedQuestion &q = *questions[n - 1];
        const QString s = TestFolder::section(n);
        writeRecord(testIni, s, q.record);
        if (q.hasChoices) {
            writeChoices(appIni, s, q.choices);
            anyList = true;
        }
        if (q.hasPoints) {
            for (int k = 1; k <= 8; ++k)
                pointsIni.writeInt(s, u"BLSTBL"_qs + QString::number(k), q.points.points[k - 1]);
            anyTable = true;
        }
        if (!writeFile(TestFolder::questionTextPath(folder, n), q.rtf[0], error))
            return false;
        for (int k = 1; k <= 8; ++k) {
            if (!q.rtf[k].isEmpty() && !writeFile(TestFolder::answerTextPath(folder, n, k), q.rtf[k], error))
                return false;
        }
        if (progress)
            progress();
    }
    // The records last: until test.ini names them, the folder is an empty test.
    syncToDisk(folder);
    QString saveError;
    if ((anyList && !appIni.save(&saveError)) || (anyTable && !pointsIni.save(&saveError))
        || !testIni.save(&saveError)) {
        *error = u"Не удалось записать файлы теста в "_qs + folder + u": "_qs + saveError;
        return false;
    }
    return true;
}
