# A dialog with every kind of control, a menu, a tool bar and an accelerator
# table, packed like the program's own resources.

DIALOG 9001 200 150 "サンプル" | "Sample" | "示例" | "샘플"
  GROUPBOX  1001   4   4 190  60 @9100
  STATIC    -      8  16  40   8 "名前(&N):" | "&Name:" | "名称(&N):" | "이름(&N):"
  EDIT      1002  50  14  60  12 limit=8
  EDIT      1003  50  28  30  12 number right
  UPDOWN    1004   0   0  10   0 alignright buddy=1003 min=1 max=99
  EDIT      1005 120  14  60  12 "固定" | "fixed" | "固定" | "고정" readonly
  COMBOBOX  1006 120  28  60  80 item="なし" | "None" | "无" | "없음" item="RS232C"
  RADIO     1007   8  44  40  10 "A" group checked
  RADIO     1008  50  44  40  10 "B"
  CHECKBOX  1009  92  44  40  10 "C" checked
  RADIO     1010 134  44  40  10 "D"
  TAB       1011   4  68 190  40 item="保存" | "Save" | "保存" | "저장" item="端末" | "Terminal" | "终端" | "단말"
  IPADDRESS 1012  10  84  80  12
  LISTVIEW  1013  96  84  90  20 column="局番" | "Station" | "站号" | "국번" column="値" | "Value" | "值" | "값" gridlines
  LISTBOX   1014   4 112  40  20 item="x" item="y"
  PROGRESS  1015  48 112  40   8 max=50
  DATETIME  1016  48 122  50  12 time
  CUSTOM    1017 100 112  40  20 class="{TEST-PANEL}" Caption="panel" Level=3
  CUSTOM    1018 144 112  40  20 class="{NOT-INSTALLED}"
  STATIC    1019 150 100  40   8 "hidden" hidden
  DEFBUTTON 1      90 134  50  14 "OK"
  BUTTON    2     144 134  50  14 "キャンセル" | "Cancel" | "取消" | "취소" disabled
END

MENU 9002
  POPUP "ファイル(&F)" | "&File" | "文件(&F)" | "파일(&F)"
    ITEM 32786 "開く" | "Open" | "打开" | "열기"
    SEPARATOR
    ITEM 57665 "終了(&X)" | "E&xit" | "退出(&X)" | "끝내기(&X)" grayed
  END
  POPUP "ツール(&T)" | "&Tools" | "工具(&T)" | "도구(&T)"
    POPUP "言語(&L)" | "&Language" | "语言(&L)" | "언어(&L)"
      ITEM 32833 "日本語(&J)" | "&Japanese" | "日语(&J)" | "일본어(&J)" checked
      ITEM 32834 "英語(&E)" | "&English" | "英语(&E)" | "영어(&E)"
    END
  END
END

TOOLBAR 9003 24 24
  BUTTON 9101 sample
  SEPARATOR
  BUTTON 32786 missing-picture
END

ACCELERATORS 9004
  KEY "Ctrl+O" 32786
  KEY "Shift+F6" 32834
END
