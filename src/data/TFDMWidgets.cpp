// The data module's combo filler, built with the widgets.
#include "common/CommonUtil.h"
#include "data/TFDM.h"

#include <QComboBox>

void TFDM::SetBusiCdToComboBox(QComboBox* cbCombBox)
{
    if (!cbCombBox)
        return;
    cbCombBox->clear();
    const QStringList items = busiComboItems(false);
    cbCombBox->addItems(items);
    // The item of the last row read, as the original did; callers choose their own after.
    if (!items.isEmpty())
        SelectComboItem(cbCombBox, items.last());
}
