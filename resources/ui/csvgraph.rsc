# The CSV graph window (a child of its MDI frame) and its settings dialog.

# The CSV graph window: the file, the ranges, the item and the time unit at
# the top, the file's rows below, the chart under the separator. The window
# stretches the list and the chart to its width and the chart to its height.
DIALOG 409 664 400 @10242
  GROUPBOX  2590   4   2 190  40 @10297
  RADIO     2591  10  13  86  10 @10298 group
  RADIO     2592 100  13  90  10 @10299
  RADIO     2606  10  27  86  10 @10319
  RADIO     2593 100  27  90  10 @10300
  STATIC    2534 200   7  30   8 @10301
  EDIT      2594 232   5  24  12 number limit=2
  BUTTON    2595 260   4  44  14 @10302
  STATIC    2596 200  25  48   8 @10303
  EDIT      2597 250  23  80  12 readonly
  EDIT      2598 334  23  80  12 readonly
  STATIC    2599 200  41  48   8 @10304
  EDIT      2600 250  39  80  12 disabled
  EDIT      2601 334  39  80  12 disabled
  DATETIME  2602 250  55  60  12 date
  DATETIME  2603 312  55  44  12 time
  DATETIME  2604 358  55  60  12 date
  DATETIME  2605 420  55  44  12 time
  STATIC    2608   4  47  60   8 @10305
  LISTBOX   2607   4  57 190  40
  GROUPBOX  2582 468   2 126  52 @10288
  RADIO     2539 474  13  38  10 @10307 group
  RADIO     2540 512  13  38  10 @10308
  RADIO     2541 550  13  40  10 @10309
  RADIO     2542 474  26  38  10 @10310
  RADIO     2543 512  26  38  10 @10311
  RADIO     2544 550  26  40  10 @10312
  RADIO     2545 474  39  38  10 @10313
  RADIO     2546 512  39  38  10 @10314
  RADIO     2547 550  39  40  10 @10315
  BUTTON    2570 468  58  40  14 "Pen1"
  BUTTON    2571 511  58  40  14 "Pen2"
  BUTTON    2572 554  58  40  14 "Pen3"
  # What the window has to say about the file or the graph it shows.
  STATIC    2619 200  72 262  26 ""
  BUTTON    2609 600   4  58  14 @10316
  BUTTON    2128 600  20  58  14 "グラフ設定" | "Graph Settings" | "图表设置" | "그래프 설정"
  BUTTON    2611 600  36  58  14 @10318
  BUTTON    1904 600  52  58  14 "保存" | "Save" | "保存" | "저장"
  BUTTON    2610 600  72  58  14 @10317
  LISTVIEW  2516   4 102 654  80 gridlines
  STATIC    2617   4 186 654   2 "" sunken
  CUSTOM    2618   4 190 654 206 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,12,700"
END

# The settings of the CSV graph's two channels: the count values of a
# meter's counter or a pulse input unit, the digital values of an analog
# input unit.
DIALOG 366 332 232 "CSVグラフ設定" | "CSV Graph Settings" | "CSV图表设置" | "CSV 그래프 설정"
  GROUPBOX  -      7   7 155 106 "CH0カウント値" | "CH0 count" | "CH0计数值" | "CH0 카운트값"
  STATIC    -     14  21  62   8 "累積積算表示" | "Running total" | "累计显示" | "누적 적산 표시"
  RADIO     2115  80  20  34  10 "する" | "Show" | "显示" | "표시" group
  RADIO     2116 116  20  42  10 "しない" | "Hide" | "不显示" | "표시 안 함"
  STATIC    -     14  35  62   8 "グラフ種類" | "Graph type" | "图表类型" | "그래프 종류"
  RADIO     2117  80  34  76  10 "棒グラフ" | "Bar" | "柱状图" | "막대 그래프" group
  RADIO     2118  80  46  76  10 "折れ線グラフ" | "Line" | "折线图" | "꺾은선 그래프"
  STATIC    -     14  63  62   8 "プリスケール値" | "Prescale" | "预分频值" | "프리스케일값"
  EDIT      2119  80  61  44  12 limit=7
  STATIC    -     80  75  76   8 "(0.001~100.000)"
  STATIC    -     14  93  62   8 "単位設定" | "Unit" | "单位设置" | "단위 설정"
  EDIT      2120  80  91  44  12 limit=6
  GROUPBOX  -      7 118 155  70 "CH0デジタル変換値" | "CH0 digital value" | "CH0数字转换值" | "CH0 디지털 변환값"
  STATIC    -     14 131  62   8 "小数点位置" | "Decimal point" | "小数点位置" | "소수점 위치"
  RADIO     2121  14 143  44  10 "1" group
  RADIO     2122  60 143  44  10 "0.1"
  RADIO     2123 106 143  50  10 "0.01"
  RADIO     2124  14 155  44  10 "0.001"
  RADIO     2125  60 155  44  10 "0.0001"
  RADIO     2126 106 155  50  10 "0.00001"
  STATIC    -     14 172  62   8 "単位設定" | "Unit" | "单位设置" | "단위 설정"
  EDIT      2133  80 170  44  12 limit=6
  GROUPBOX  -    170   7 155 106 "CH1カウント値" | "CH1 count" | "CH1计数值" | "CH1 카운트값"
  STATIC    -    177  21  62   8 "累積積算表示" | "Running total" | "累计显示" | "누적 적산 표시"
  RADIO     2127 243  20  34  10 "する" | "Show" | "显示" | "표시" group
  RADIO     2128 279  20  42  10 "しない" | "Hide" | "不显示" | "표시 안 함"
  STATIC    -    177  35  62   8 "グラフ種類" | "Graph type" | "图表类型" | "그래프 종류"
  RADIO     2129 243  34  76  10 "棒グラフ" | "Bar" | "柱状图" | "막대 그래프" group
  RADIO     2130 243  46  76  10 "折れ線グラフ" | "Line" | "折线图" | "꺾은선 그래프"
  STATIC    -    177  63  62   8 "プリスケール値" | "Prescale" | "预分频值" | "프리스케일값"
  EDIT      2131 243  61  44  12 limit=7
  STATIC    -    243  75  76   8 "(0.001~100.000)"
  STATIC    -    177  93  62   8 "単位設定" | "Unit" | "单位设置" | "단위 설정"
  EDIT      2132 243  91  44  12 limit=6
  GROUPBOX  -    170 118 155  70 "CH1デジタル変換値" | "CH1 digital value" | "CH1数字转换值" | "CH1 디지털 변환값"
  STATIC    -    177 131  62   8 "小数点位置" | "Decimal point" | "小数点位置" | "소수점 위치"
  RADIO     2134 177 143  44  10 "1" group
  RADIO     2135 223 143  44  10 "0.1"
  RADIO     2136 269 143  50  10 "0.01"
  RADIO     2137 177 155  44  10 "0.001"
  RADIO     2138 223 155  44  10 "0.0001"
  RADIO     2139 269 155  50  10 "0.00001"
  STATIC    -    177 172  62   8 "単位設定" | "Unit" | "单位设置" | "단위 설정"
  EDIT      2140 243 170  44  12 limit=6
  STATIC    -      7 193 318  16 "※Veltra power meter本体のカウンタのグラフ設定を行う場合は、CH0カウント値に設定を行なってください。" | "* For the graph of a Veltra power meter's own counter, set CH0 count." | "※设置Veltra power meter本体计数器的图表时，请在CH0计数值中设置。" | "※Veltra power meter 본체 카운터의 그래프를 설정할 때는 CH0 카운트값에 설정하십시오."
  DEFBUTTON 1    218 212  50  14 "OK"
  BUTTON    2    274 212  50  14 @2901
END
