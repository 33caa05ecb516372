# The database graph window (a child of its MDI frame): the station or group
# list, the display options of the selected graph and the commands at the
# top, nine charts below. The window lays the charts out over the area
# below the options at any size.
DIALOG 408 504 264 @10275
  STATIC    2534   4   6  40   8 "局番：" | "Station:" | "站号：" | "국번："
  COMBOBOX  1579  46   4  36 120
  STATIC    2560  86   6 124   8 "" nowrap
  GROUPBOX  2562   4  18 284  66 @10283
  STATIC    2565  10  34  40   8 @10284
  CHECKBOX  2567  10  46  50  10 @10285
  CHECKBOX  2568  10  58  50  10 @10286
  CHECKBOX  2569  10  70  50  10 @10287
  STATIC    2587  62  26  52  16 "タイトル" | "Title" | "标题" | "타이틀"
  BUTTON    2570 116  28  20  11 ""
  EDIT      2573  62  45  74  11 right
  EDIT      2576  62  57  74  11 right
  EDIT      2579  62  69  30  11 right
  STATIC    2588 138  26  52  16 "タイトル" | "Title" | "标题" | "타이틀"
  BUTTON    2571 192  28  20  11 ""
  EDIT      2574 138  45  74  11 right
  EDIT      2577 138  57  74  11 right
  EDIT      2580 138  69  30  11 right hidden
  STATIC    2589 214  26  52  16 "タイトル" | "Title" | "标题" | "타이틀"
  BUTTON    2572 268  28  20  11 ""
  EDIT      2575 214  45  70  11 right
  EDIT      2578 214  57  70  11 right
  EDIT      2581 214  69  30  11 right hidden
  GROUPBOX  2582 292  18  88  36 @10288
  RADIO     2583 298  28  40  10 @10289 group
  RADIO     2584 298  40  40  10 @10290
  GROUPBOX  2123 292  54  88  30 @10280
  BUTTON    2124 296  66  44  14 @10281
  BUTTON    2125 342  66  34  14 @10282
  BUTTON    2126 384  20  64  14 @10291
  BUTTON    2134 384  36  64  14 @10292
  BUTTON    2120 384  54  31  14 @2120 disabled
  BUTTON    2121 417  54  31  14 @2121 disabled
  BUTTON    1904 452  20  48  14 "保存" | "Save" | "保存" | "저장"
  BUTTON    2556 452  36  48  14 @10294
  BUTTON    2555 452  54  48  14 @3202
  STATIC    2122   4  88 496 170 ""
  CUSTOM    2618   4  88 496 170 class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2619   4  88  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2620   4  88  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2621   4  88  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2622   4  88  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2623   4  88  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2624   4  88  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2625   4  88  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
  CUSTOM    2626   4  88  60  25 hidden class="{BD05B02A-BDC1-4738-A775-6E0418A4F7D0}" BackColor=0x00FFFFFF ForeColor=0 Font="MS UI Gothic,9,400" TitleFont="MS UI Gothic,11,700"
END
