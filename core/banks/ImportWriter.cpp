#include "banks/ImportWriter.h"

#include "editing/TestCreation.h"
#include "files/Cp1251.h"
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

// INI text built section by section and parsed once: writing key by key would re-index the
// whole file at every new key, which for 99 records is most of an import's time.
class IniText
{
public:
    void section(const QString &name)
    {
        if (!m_text.isEmpty())
            m_text += u"\r\n"_qs;
        m_text += u'[' + name + u"]\r\n"_qs;
    }
    void key(const QString &key, QString value)
    {
        // A line break inside a value would split it into lines the reader sees as other keys;
        // no other control character (a NUL of a broken bank) belongs in an INI file either.
        for (QChar &c : value) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = u' ';
        }
        m_text += key + u'=' + value + u"\r\n"_qs;
    }
    bool isEmpty() const { return m_text.isEmpty(); }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

void writeRecord(IniText &ini, const QuestionRecord &r)
{
    // The order in which the editor saves a record, then what its rich-text editor writes.
    ini.key(u"STS"_qs, r.sts);
    ini.key(u"CNT"_qs, r.cnt);
    ini.key(u"FLG"_qs, r.flg);
    ini.key(u"RES"_qs, r.res);
    ini.key(u"SOOTV"_qs, r.sootv);
    ini.key(u"BLS"_qs, r.bls);
    ini.key(u"VPR"_qs, r.vpr);
    for (int k = 1; k <= 8; ++k) {
        if (!r.otv[k - 1].isEmpty())
            ini.key(u"OTV"_qs + QString::number(k), r.otv[k - 1]);
    }
    for (int k = 0; k <= 8; ++k) {
        if (r.hei[k] > 4)
            ini.key(u"HEI"_qs + QString::number(k), QString::number(r.hei[k]));
    }
}

void writeChoices(IniText &ini, const ChoiceList &list)
{
    // Compacted as the editor writes a list: the lines first, then empty keys up to STV15.
    int key = 0;
    for (const QString &line : list.lines) {
        if (!line.trimmed().isEmpty())
            ini.key(u"STV"_qs + QString::number(key++), line.left(200));
    }
    while (key < 16)
        ini.key(u"STV"_qs + QString::number(key++), QString());
    ini.key(u"STVORIG"_qs, list.orig ? u"1"_qs : u"0"_qs);
}

// Names of the texts in the new folder, written as the editor writes them. (The test folder's
// own paths look names up without regard to case, listing the folder for every missing file.)
QString textPath(const QString &folder, int number, int part)
{
    return QDir(folder).filePath(TestFolder::section(number)
                                 + (part == 0 ? u"_Vopr.rtf"_qs : u"_Otv"_qs + QString::number(part) + u".rtf"_qs));
}

bool save(const QString &path, const QByteArray &bytes, QString *error)
{
    return IniFile::fromBytes(bytes).saveAs(path, error);
}

} // namespace

bool ImportWriter::write(const QString &categoryFolder, const QString &folderName, const QString &description,
                         const QList<const ImportedQuestion *> &questions, const Progress &progress, QString *error)
{
    // Made as the editor makes a new test, with its refusals.
    const TestCreation::Result created = TestCreation::createTest(categoryFolder, description, folderName);
    const QString folder = QDir(categoryFolder).filePath(folderName);
    if (!created.ok) {
        *error = created.message.isEmpty()
                     ? u"Не удалось записать файл "_qs + TestFolder::filePath(folder, TestFolder::kTestIni)
                     : QString(created.message).replace(u"\r\n"_qs, u"\n"_qs);
        return false;
    }
    IniFile testIni(TestFolder::filePath(folder, TestFolder::kTestIni));
    IniText records, lists, tables;
    bool anyPoints = false;
    for (const ImportedQuestion *q : questions)
        anyPoints = anyPoints || (q->record.flg != u"V" && q->record.bls != u"0");
    if (anyPoints)
        testIni.writeInt(u"AAA", u"BALLS", 1);
    for (int n = 1; n <= int(questions.size()) && n <= 99; ++n) {
        const ImportedQuestion &q = *questions[n - 1];
        const QString s = TestFolder::section(n);
        records.section(s);
        writeRecord(records, q.record);
        if (q.hasChoices) {
            lists.section(s);
            writeChoices(lists, q.choices);
        }
        if (q.hasPoints) {
            tables.section(s);
            for (int k = 1; k <= 8; ++k)
                tables.key(u"BLSTBL"_qs + QString::number(k), QString::number(q.points.points[k - 1]));
        }
        for (int part = 0; part <= 8; ++part) {
            if ((part == 0 || !q.rtf[part].isEmpty()) && !writeFile(textPath(folder, n, part), q.rtf[part], error))
                return false;
        }
        if (progress && !progress()) {
            *error = u"Импорт прерван"_qs;
            return false;
        }
    }
    // The records last: until test.ini names them, the folder is an empty test.
    syncToDisk(folder);
    QString saveError;
    const QByteArray testBytes = testIni.toBytes() + "\r\n" + cp1251::encode(records.text());
    if ((!lists.isEmpty()
         && !save(TestFolder::filePath(folder, TestFolder::kAppIni), cp1251::encode(lists.text()), &saveError))
        || (!tables.isEmpty()
            && !save(TestFolder::filePath(folder, TestFolder::kPointsIni), cp1251::encode(tables.text()), &saveError))
        || !save(TestFolder::filePath(folder, TestFolder::kTestIni), testBytes, &saveError)) {
        *error = u"Не удалось записать файлы теста в "_qs + folder + u": "_qs + saveError;
        return false;
    }
    return true;
}
