-- The service desk's road-fee purchases and the units they were bought for; set-up data that no window
-- writes.
CREATE TABLE cheliang_yanglufei_mingxi (
    id int IDENTITY NOT NULL PRIMARY KEY,
    danganhao int NULL,
    bz_zuofei int NULL DEFAULT 0,
    niandu int NULL,
    yuefen int NULL,
    jine decimal(18,2) NULL,
    suoshudanwei int NULL,
    tiaozhushijian varchar(50) NULL
);

CREATE INDEX ix_yanglufei_danganhao ON cheliang_yanglufei_mingxi (danganhao);

CREATE TABLE yanglufei_suoshudanwei (
    id int NOT NULL PRIMARY KEY,
    leixing varchar(50) NULL
);

INSERT INTO yanglufei_suoshudanwei (id, leixing) VALUES (1, '市公路局');
INSERT INTO yanglufei_suoshudanwei (id, leixing) VALUES (2, '县公路段');
