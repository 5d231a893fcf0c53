// The business combo that several screens share ("code) name" items, in display order).
#pragma once

class QComboBox;
class TFDM;

void SetBusiCdToComboBox(TFDM& dm, QComboBox* cbCombBox);
