# The database graph window (a child of its MDI frame): the station or group
# list, the display options of the selected graph and the commands at the
# top, nine charts below. The window lays the charts out over the area
# below the options at any size.
DIALOG 408 452 262 @10275
  STATIC    2534   4   6  40   8 "局番：" | "Station:" | "站号：" | "국번："
  COMBOBOX  1579  46   4  36 120
  STATIC    2560  86   6 124   8 "" nowrap
  GROUPBOX  2562   4  18 284  64 @10283
  STATIC    2565  10  28  40   8 @10284
  CHECKBOX  2567  10  42  50  10 @10285
  CHECKBOX  2568  10  54  50  10 @10286
  CHECKBOX  2569  10  66  50  10 @10287
  STATIC    2587  62  28  52   8 "タイトル" | "Title" | "标题" | "타이틀" nowrap
  BUTTON    2570 116  26  20  11 ""
  EDIT      2573  62  41  74  11 right
  EDIT      2576  62  53  74  11 right
  EDIT      2579  62  65  30  11 right
  STATIC    2588 138  28  52   8 "タイトル" | "Title" | "标题" | "타이틀" nowrap
  BUTTON    2571 192  26  20  11 ""
  EDIT      2574 138  41  74  11 right
  EDIT      2577 138  53  74  11 right
  EDIT      2580 138  65  30  11 right hidden
  STATIC    2589 214  28  52   8 "タイトル" | "Title" | "标题" | "타이틀" nowrap
  BUTTON    2572 268  26  20  11 ""
  EDIT      2575 214  41  70  11 right
  EDIT      2578 214  53  70  11 right
  EDIT      2581 214  65  30  11 right hidden
  GROUPBOX  2582 292  18  50  36 @10288
  RADIO     2583 298  28  40  10 @10289 group
  RADIO     2584 298  40  40  10 @10290
  GROUPBOX  2123 292  54  50  28 @10280
  BUTTON    2124 296  64  21  14 @10281
  BUTTON    2125 318  64  21  14 @10282
  BUTTON    2126 346  20  50  14 @10291
  BUTTON    2134 346  36  50  14 @10292
  BUTTON    2120 346  54  24  14 @2120 disabled
  BUTTON    2121 372  54  24  14 @2121 disabled
  BUTTON    1904 400  20  48  14 "保存" | "Save" | "保存" | "저장"
  BUTTON    2556 400  36  48  14 @10294
  BUTTON    2555 400  54  48  14 @3202
  STATIC    2122   4  86 437 170 ""
  CUSTOM    2618   4  86 437 170 class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2619   4  86  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2620   4  86  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2621   4  86  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2622   4  86  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2623   4  86  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2624   4  86  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2625   4  86  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2626   4  86  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
END
