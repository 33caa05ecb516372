# The logging view (339), the log save dialog (358) and the QZ2E device-log
# read-out view (343). The views set their captions from the string table
# when they open; their lists take the space below the controls.

# Logging: the station, the interval, auto-save, saving and the list.
DIALOG 339 575 391 @3008
  GROUPBOX  1834   4  2 300 52 @1834
  STATIC    1578  10 16  26  8 @1578
  COMBOBOX  1579  38 14  32 100
  STATIC    1580  74 14  90 12 "" sunken vcenter nowrap
  STATIC    2136 170 16  40  8 "増設番号:" | "Unit:" | "扩展编号:" | "증설 번호:" disabled
  COMBOBOX  2137 212 14  32 100 item="M" item="1" item="2" item="3" item="4" item="5" item="6" item="7" disabled
  STATIC    1840  10 35 116  8 @1840 nowrap
  COMBOBOX  1842 128 33  40 100 item="JPY" item="$" item="EUR" item="CNY" item="CHG" item="CO2"
  STATIC    1841 172 35  40  8 @1841 nowrap
  COMBOBOX  1843 214 33  56 100
  GROUPBOX  1835 308  2 138 52 @1835
  RADIO     1844 314 14  60 10 @1844
  RADIO     1845 378 14  60 10 @1845
  RADIO     1846 314 27  42 10 "1" group
  RADIO     1847 356 27  42 10 "5"
  RADIO     1848 398 27  42 10 "10"
  RADIO     1849 314 40  42 10 "15"
  RADIO     1850 356 40  42 10 "30"
  RADIO     1851 398 40  42 10 "60"
  GROUPBOX  1836 450  2 121 52 ""
  CHECKBOX  1852 456 12  80 10 @1852
  RADIO     2128 456 25  32 10 @2128 group
  RADIO     2129 489 25  35 10 @2129
  RADIO     2130 525 25  34 10 @2130
  RADIO     2131 456 38  32 10 @2131
  RADIO     2132 489 38  35 10 @2132
  RADIO     2133 525 38  41 10 @2133
  GROUPBOX  1838   4 56 300 30 @1838
  BUTTON    1853  10 68  68 14 @1853
  BUTTON    1854  82 68  68 14 @1854
  BUTTON    1855 154 68  68 14 @1855
  BUTTON    1856 226 68  72 14 @1856
  GROUPBOX  1839 308 56 160 30 @1839
  BUTTON    1857 314 68  60 14 @3200
  BUTTON    2    378 68  60 14 @3202
  STATIC    20310 472 57  99 31 ""
  LISTVIEW  1901   4 90 567 297 gridlines
END

# Saving the temporary logs as CSV files, or choosing the auto-save folder.
DIALOG 358 354 225 @358
  STATIC    2105   7  9  52  8 @2105 nowrap
  STATIC    2106  60  7 230 12 "" sunken vcenter nowrap
  BUTTON    2107 296  6  50 14 @2107
  CHECKBOX  2111   7 24 220 10 @2111
  LISTVIEW  2109   7 38 340 160 gridlines
  EDIT      2531   0  0  10 12 hidden
  DEFBUTTON 1    240 204  50 14 "OK"
  BUTTON    2    296 204  50 14 "キャンセル" | "Cancel" | "取消" | "취소"
END

# The QZ2E's log memory: the station, start and stop, saving, sorting, the
# progress of the read-out and the list of records.
DIALOG 343 575 395 @3010
  GROUPBOX  1905   4  2 204 34 @1905
  STATIC    1578  10 17  26  8 @1578
  COMBOBOX  1579  38 15  32 100
  STATIC    1580  74 15 128 12 "" sunken vcenter nowrap
  BUTTON    1902 214 14  56 14 @3203
  BUTTON    1903 274 14  56 14 @3204
  BUTTON    1904 334 14  56 14 @1904 disabled
  BUTTON    2    394 14  56 14 @3202
  GROUPBOX  1906 454  2 117 34 @1906
  RADIO     1907 460 17  40 10 @1907
  RADIO     1908 502 17  64 10 @1908
  PROGRESS  1910   4 40 567  8 min=0 max=2160
  LISTVIEW  1909   4 52 567 339 gridlines
END
