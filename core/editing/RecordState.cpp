/*
 * Fills the record's choice list or points table from the test folder and marks each as loaded.
 */
#include "editing/RecordState.h"

void RecordState::loadList(const QString &folder, int number)
{
    list = TestFolder::readChoiceList(folder, number, Reading::Editor);
    listLoaded = true;
}

void RecordState::loadPoints(const QString &folder, int number)
{
    points = TestFolder::readPointsTable(folder, number, Reading::Editor);
    pointsLoaded = true;
}
