#include "ui/BusiCombo.h"

#include "common/WidgetUtil.h"
#include "data/TFDM.h"

#include <QComboBox>

void SetBusiCdToComboBox(TFDM& dm, QComboBox* cbCombBox)
{
    if (!cbCombBox)
        return;
    cbCombBox->clear();
    const QStringList items = dm.busiComboItems(false);
    cbCombBox->addItems(items);
    // The item of the last row read, as the original did; callers choose their own after.
    if (!items.isEmpty())
        SelectComboItem(cbCombBox, items.last());
}
