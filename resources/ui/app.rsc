# The main frame: main menu, tray menu, tool bar, accelerators and the About box.

MENU 128
  POPUP "ファイル(&F)" | "&File" | "文件(&F)" | "파일(&F)"
    ITEM 32786 "データベース初期化" | "&Initialize Database" | "初始化数据库(&I)" | "데이터베이스 초기화(&I)"
    SEPARATOR
    ITEM 57601 "開く" | "&Open..." | "打开(&O)..." | "열기(&O)..."
    ITEM 32887 "上書き保存(&S)" | "&Save" | "保存(&S)" | "저장(&S)"
    ITEM 32888 "名前をつけて保存(&A)" | "Save &As..." | "另存为(&A)..." | "다른 이름으로 저장(&A)..."
    SEPARATOR
    ITEM 57665 "アプリケーションの終了(&X)" | "E&xit" | "退出(&X)" | "끝내기(&X)"
  END
  POPUP "設定(&S)" | "&Settings" | "设置(&S)" | "설정(&S)"
    ITEM 32788 "通信設定(&C)" | "&Communication Settings..." | "通信设置(&C)..." | "통신 설정(&C)..."
    ITEM 32789 "接続局番設定(&S)" | "&Station Settings..." | "连接站号设置(&S)..." | "연결 국번 설정(&S)..."
    ITEM 32790 "局番ｸﾞﾙｰﾌﾟ設定(&G)" | "Station &Groups..." | "站号组设置(&G)..." | "국번 그룹 설정(&G)..."
    SEPARATOR
    ITEM 32797 "端末設定(&T)" | "&Terminal Settings" | "终端设置(&T)" | "단말 설정(&T)"
    ITEM 32796 "測定値ﾘｾｯﾄ(&R)" | "Measured Value &Reset" | "测量值复位(&R)" | "측정값 리셋(&R)"
  END
  POPUP "モニタ(&M)" | "&Monitor" | "监视(&M)" | "모니터(&M)"
    ITEM 32798 "モニタ(&M)" | "&Monitor" | "监视(&M)" | "모니터(&M)"
    ITEM 32799 "グループモニタ(&G)" | "&Group Monitor" | "组监视(&G)" | "그룹 모니터(&G)"
    ITEM 32800 "ログ(&L)" | "&Log" | "日志(&L)" | "로그(&L)"
    ITEM 32801 "接続端末一覧(&C)" | "&Connection Status" | "连接终端一览(&C)" | "연결 단말 목록(&C)"
    ITEM 32791 "QZ2E本体ログ読出(&D)" | "QZ2E &Device Log Readout" | "QZ2E本体日志读取(&D)" | "QZ2E 본체 로그 읽기(&D)"
  END
  POPUP "グラフ(&G)" | "&Graph" | "图表(&G)" | "그래프(&G)"
    ITEM 32792 "グラフメニュー表示(&M)" | "Graph &Menu" | "显示图表菜单(&M)" | "그래프 메뉴 표시(&M)"
  END
  POPUP "ツール(&T)" | "&Tools" | "工具(&T)" | "도구(&T)"
    POPUP "オプション(&O)" | "&Options" | "选项(&O)" | "옵션(&O)"
      POPUP "言語(&L)" | "&Language" | "语言(&L)" | "언어(&L)"
        ITEM 32833 "日本語(&J)" | "&Japanese" | "日语(&J)" | "일본어(&J)"
        ITEM 32834 "英語(&E)" | "&English" | "英语(&E)" | "영어(&E)"
        ITEM 32835 "中国語(&C)" | "&Chinese" | "中文(&C)" | "중국어(&C)"
        ITEM 32836 "韓国語(&K)" | "&Korean" | "韩语(&K)" | "한국어(&K)"
      END
      POPUP "常駐(&R)" | "&Resident" | "常驻(&R)" | "상주(&R)"
        ITEM 32867 "常駐する" | "&Stay Resident" | "常驻(&S)" | "상주함(&S)"
        ITEM 32868 "常駐しない" | "&Do Not Stay Resident" | "不常驻(&D)" | "상주 안 함(&D)"
      END
    END
  END
  POPUP "ウィンドウ(&W)" | "&Window" | "窗口(&W)" | "창(&W)"
    # Stands for the list of open views, which the frame puts here.
    ITEM 32878 ""
  END
  POPUP "ヘルプ(&H)" | "&Help" | "帮助(&H)" | "도움말(&H)"
    ITEM 57664 "バージョン情報(&A)" | "&About Ordova..." | "关于 Ordova(&A)..." | "Ordova 정보(&A)..."
  END
END

# The tray icon's menu.
MENU 362
  POPUP "メニュー" | "Menu" | "菜单" | "메뉴"
    ITEM 32875 "ウィンドウを表示" | "&Show Window" | "显示窗口(&S)" | "창 표시(&S)"
    ITEM 32876 "終了" | "E&xit" | "退出(&X)" | "종료(&X)"
  END
END

TOOLBAR 128 32 32
  BUTTON 32788 comm-setting
  BUTTON 32789 station-setting
  BUTTON 32790 group-setting
  BUTTON 32797 terminal-setting
  BUTTON 32796 value-reset
  SEPARATOR
  BUTTON 32798 monitor
  BUTTON 32799 group-monitor
  BUTTON 32800 log
  BUTTON 32801 connection-status
  BUTTON 32791 device-log
  SEPARATOR
  BUTTON 32792 graph-menu
END

ACCELERATORS 128
  KEY "Ctrl+N" 57600          # file new
  KEY "Ctrl+O" 57601          # file open
  KEY "Ctrl+S" 57603          # document save
  KEY "Ctrl+Z" 57643          # undo
  KEY "Alt+Backspace" 57643
  KEY "Ctrl+X" 57635          # cut
  KEY "Shift+Del" 57635
  KEY "Ctrl+C" 57634          # copy
  KEY "Ctrl+Ins" 57634
  KEY "Ctrl+V" 57637          # paste
  KEY "Shift+Ins" 57637
  KEY "F6" 57680              # next pane
  KEY "Shift+F6" 57681        # previous pane
END

DIALOG 100 235 70 "バージョン情報 Ordova" | "About Ordova" | "关于 Ordova" | "Ordova 정보"
  STATIC    2103  11  10  21  20 ""
  STATIC    -     40  10 130   8 "Ordova" nowrap
  STATIC    2104  40  22 130   8 "" nowrap
  STATIC    1390  40  36 188  20 ""
  DEFBUTTON 1    178   7  50  14 "OK"
END
