# The export progress window: shown while workbooks are written, with a
# Cancel that ends the export between two sheets.
DIALOG 417 230 71
  STATIC    -    10 12 210 8 "データを出力しています…" | "Exporting the data…" | "正在输出数据…" | "데이터를 출력하고 있습니다…" center
  PROGRESS  2627 10 26 210 12
  BUTTON    2    90 48 50 14 "キャンセル" | "Cancel" | "取消" | "취소"
END
